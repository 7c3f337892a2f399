// The entry aids' files: loading a names file when a transcription is opened (one of a full
// table of 2000 names, and an oversized one of 100,000 names, of which the first 2000 are
// taken), writing it back through its temporary file, the sex of a first name against a full
// table, and the parish look-up, which reads the shipped parish list afresh every time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/replace_file.h"
#include "core/text.h"
#include "input/names_file.h"
#include "input/parish_list.h"

namespace {

// Two data groups of 30 fields, as a census form has them.
vurn::FormDefinition benchForm() {
    vurn::FormDefinition form;
    form.groupCount = form.dataGroupCount = 2;
    for (int g = 1; g <= 2; ++g) form.group(g).fieldCount = 30;
    return form;
}

// count different names ("Navn0", "Navn1", ...), ten full remember lists and the tables.
vurn::NamesTables benchTables(int count) {
    vurn::NamesTables tables;
    vurn::emptyNamesAndLists(tables);
    for (int i = 0; i < count; ++i) tables.learnedNames.push_back({vurn::fixedWidth("Navn" + std::to_string(i), 30), "MKU"[i % 3]});
    for (int l = 1; l <= 10; ++l) {
        for (int e = 0; e < vurn::kRememberEntries; ++e) tables.rememberLists.at(l)[e] = vurn::fixedWidth("Sted " + std::to_string(e), 60);
    }
    for (int g = 1; g <= 2; ++g) {
        tables.columnWidths.at(g).fill(80);
        for (int f = 1; f <= 10; ++f) tables.columnChoice.at(g).push_back(f);
    }
    return tables;
}

std::string benchFile(int names) {
    const std::string path = (std::filesystem::temp_directory_path() / ("input_bench_" + std::to_string(names) + ".nam")).string();
    if (!vurn::replaceFileContents(path, vurn::namesFileText(benchForm(), benchTables(names))).ok())
        throw std::runtime_error("the bench's names file cannot be written: " + path);
    return path;
}

void BM_LoadNamesFile(benchmark::State& state) {
    const std::string path = benchFile(static_cast<int>(state.range(0)));
    const vurn::FormDefinition form = benchForm();
    vurn::NamesTables tables;
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        benchmark::DoNotOptimize(vurn::readNamesFile(file, form, tables));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadNamesFile)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveNamesFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "input_bench_save.nam").string();
    const vurn::FormDefinition form = benchForm();
    const vurn::NamesTables tables = benchTables(vurn::kMaxLearnedNames);
    for (auto _ : state) benchmark::DoNotOptimize(vurn::replaceFileContents(path, vurn::namesFileText(form, tables)));
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveNamesFile)->Unit(benchmark::kMillisecond);

void BM_FindSexInFullTable(benchmark::State& state) {
    const vurn::NamesTables tables = benchTables(vurn::kMaxLearnedNames);
    const std::string male = vurn::fixedWidth(" Ole Peter Hans Jens Niels", 100);
    const std::string female = vurn::fixedWidth(" Ane Maren Karen Kirsten", 100);
    const std::string unknown = vurn::fixedWidth(" Kim", 100);
    const std::string names = vurn::fixedWidth("Navn1999 Christian", 100);  // learned last, in no list
    for (auto _ : state) benchmark::DoNotOptimize(vurn::findSex({male, female, unknown}, tables.learnedNames, names));
}
BENCHMARK(BM_FindSexInFullTable);

void BM_ParishLookupInShippedList(benchmark::State& state) {
    const std::string path = std::string(VURN_DATA_DIR) + "/cenA_sogne.csv";
    for (auto _ : state) {
        std::ifstream list(path, std::ios::binary);
        benchmark::DoNotOptimize(vurn::searchParishList(list, {"Ribe", 6, 'S', "19001"}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_ParishLookupInShippedList);

}  // namespace

BENCHMARK_MAIN();
