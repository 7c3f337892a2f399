// Speed of reading a foreign file of 100,000 comma-separated lines of ten fields:
//   BM_ScanForeignFile     the scan the import panel opens with: every line read, split and counted
//   BM_ConvertForeignFile  the conversion: every record split, the rules applied, packed and written
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/text.h"
#include "interchange/foreign_file.h"

namespace vurn {
namespace {

constexpr int kColumns = 10;

std::string foreignFile(int lines) {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) text += (c > 1 ? "," : "") + std::string("Kolonne") + decimal(c);
    text += "\r\n";
    for (int i = 1; i <= lines; ++i) {
        text += decimal(i) + ",\"S\xF8rensen, Anna\",1845,Ribe,ugift,datter,,,\"x\",sidst\r\n";
    }
    return text;
}

ImportRuleSet benchRules() {
    ImportRuleSet rules;
    for (int c = 1; c <= kColumns; ++c) rules.fieldNames.at(c) = fixedWidth("Kolonne" + decimal(c), kRuleNameWidth);
    rules.fieldsInUse = kColumns + 1;
    return rules;
}

void BM_ScanForeignFile(benchmark::State& state) {
    MemberBuffer source{foreignFile(static_cast<int>(state.range(0)))};
    const ImportRuleSet rules = benchRules();
    for (auto _ : state) {
        ForeignScan scan;
        if (!scanForeignFile(source, rules, 0, scan, {}).ok()) state.SkipWithError("scan refused");
        benchmark::DoNotOptimize(scan.recordCount);
    }
}

void BM_ConvertForeignFile(benchmark::State& state) {
    MemberBuffer source{foreignFile(static_cast<int>(state.range(0)))};
    const ImportRuleSet rules = benchRules();
    const std::string target = (std::filesystem::temp_directory_path() / "vurn_foreign_bench[ny].csv").string();
    for (auto _ : state) {
        ConversionResult result;
        if (!convertForeignFile(rules, 0, kEveryRecord, source, target, result, {}).ok()) state.SkipWithError("conversion refused");
        benchmark::DoNotOptimize(result.written);
    }
    std::error_code error;
    std::filesystem::remove(target, error);
}

BENCHMARK(BM_ScanForeignFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertForeignFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
