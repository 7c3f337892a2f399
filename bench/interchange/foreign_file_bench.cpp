// Speed of reading a foreign file of comma-separated lines of ten fields (1,000 / 10,000 / 100,000):
//   BM_ScanForeignFile           the scan the import panel opens with: every line read, split and counted
//   BM_ConvertForeignFile        the conversion: every record split, packed and written
//   BM_ConvertWithRules          the same with two rules: column 2 split at "," into two helper
//                                fields, and a blank column 7 taking the value of the record before
//   BM_ScanAndImportForeignFile  the import as the user runs it: the scan, then every record mapped
//                                onto the ten fields of a group and handed to the database's writer
//                                (here one that only counts, so the store's own cost stays out)
//   BM_PythonCsvReader           the floor: python3's csv.reader over the same file, timed inside
//                                python3 (its start-up left out), measured in the same run
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "foreign_csv.h"
#include "interchange/foreign_file.h"
#include "interchange/foreign_records.h"

namespace vurn {
namespace {

constexpr int kColumns = kForeignFileColumns;

ImportRuleSet benchRules() {
    ImportRuleSet rules;
    for (int c = 1; c <= kColumns; ++c) {
        rules.fieldNames.at(c) = fixedWidth("Kolonne" + decimal(c), kRuleNameWidth);
        rules.mapping.at(c) = c;
    }
    rules.fieldsInUse = kColumns + 1;
    return rules;
}

ImportRuleSet rulesThatReshape() {
    ImportRuleSet rules = benchRules();
    ImportRule& split = rules.rule(2);
    split.type = kRuleSplit;
    split.text = fixedWidth(",", kRuleTextWidth);
    split.a1 = kColumns + 1;
    split.a2 = kColumns + 2;
    rules.rule(7).type = kRuleCopyPrevious;
    rules.fieldsInUse = kColumns + 3;
    return rules;
}

GroupDefinition benchGroup() {
    GroupDefinition group;
    group.groupTitle = fixedWidth("Personer", 60);
    group.fieldCount = kColumns;
    for (int f = 1; f <= kColumns; ++f) {
        FieldDefinition& field = group.fields.at(f);
        field.label = "Felt" + decimal(f);
        field.columnName = fixedWidth("Kolonne" + decimal(f), 60);
        field.typeCode = fixedWidth("Tekst", 8);
        field.obligatory = "  ";
    }
    return group;
}

// The database's writer, counting what it is given.
class CountingSink : public ForeignRecordSink {
public:
    RecordWritten writeRecord(const FieldValues& values, int) override {
        bytes += values.at(kColumns).size();
        ++records;
        return RecordWritten::taken;
    }
    void log(const std::string&) override {}
    std::size_t bytes = 0;
    int records = 0;
};

void BM_ScanForeignFile(benchmark::State& state) {
    MemberBuffer source{foreignFile(static_cast<int>(state.range(0)))};
    const ImportRuleSet rules = benchRules();
    for (auto _ : state) {
        ForeignScan scan;
        if (!scanForeignFile(source, rules, 0, scan, {}).ok()) state.SkipWithError("scan refused");
        benchmark::DoNotOptimize(scan.recordCount);
    }
}

void convertWith(benchmark::State& state, const ImportRuleSet& rules) {
    MemberBuffer source{foreignFile(static_cast<int>(state.range(0)))};
    const std::string target = (std::filesystem::temp_directory_path() / "vurn_foreign_bench[ny].csv").string();
    for (auto _ : state) {
        ConversionResult result;
        if (!convertForeignFile(rules, 0, kEveryRecord, source, target, result, {}).ok()) state.SkipWithError("conversion refused");
        benchmark::DoNotOptimize(result.written);
    }
    std::error_code error;
    std::filesystem::remove(target, error);
}

void BM_ConvertForeignFile(benchmark::State& state) { convertWith(state, benchRules()); }
void BM_ConvertWithRules(benchmark::State& state) { convertWith(state, rulesThatReshape()); }

void BM_ScanAndImportForeignFile(benchmark::State& state) {
    MemberBuffer source{foreignFile(static_cast<int>(state.range(0)))};
    const ImportRuleSet rules = benchRules();
    const GroupDefinition group = benchGroup();
    for (auto _ : state) {
        ForeignScan scan;
        if (!scanForeignFile(source, rules, 0, scan, {}).ok()) state.SkipWithError("scan refused");
        CountingSink sink;
        RecordImportResult result;
        if (!importForeignRecords(rules, 0, scan.recordCount, group, source, sink, result, {}).ok()) {
            state.SkipWithError("import refused");
        }
        if (sink.records != scan.recordCount) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(sink.bytes);
    }
}

void BM_PythonCsvReader(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vurn_foreign_floor_" + decimal(state.range(0)) + ".csv")).string();
    std::ofstream(path, std::ios::binary) << foreignFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const double seconds = pythonCsvSeconds(path);
        if (seconds < 0) {
            state.SkipWithError("python3 did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code error;
    std::filesystem::remove(path, error);
}

BENCHMARK(BM_ScanForeignFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertForeignFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertWithRules)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndImportForeignFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Ten runs of python3 a repetition: each starts a process, which a time-based count would repeat
// hundreds of times for the small file.
BENCHMARK(BM_PythonCsvReader)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
