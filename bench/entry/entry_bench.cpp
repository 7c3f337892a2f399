// The rules that run each time a field is left: reading a typed date, and the parish look-up,
// which reads the parish list afresh at every look-up (here: splitting the shipped list and
// matching a name against it).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "entry/rules/date_field_rule.h"
#include "entry/rules/parish_list.h"

namespace {

void BM_DateFieldRule(benchmark::State& state) {
    const char* typed[] = {"10.5.1789", "10 maj", "31 feb 1789", "0 maj 1789", "10051789"};
    vurn::DateFieldInputs inputs;
    inputs.sourceYearText = "1801";
    inputs.today = {2025, 6, 12};
    inputs.currentYear = 2025;
    std::size_t i = 0;
    for (auto _ : state) {
        inputs.text = typed[i++ % 5];
        benchmark::DoNotOptimize(vurn::dateFieldRule(inputs));
    }
}
BENCHMARK(BM_DateFieldRule);

void BM_ParishLookupInShippedList(benchmark::State& state) {
    std::ifstream in(std::string(VURN_DATA_DIR) + "/cenA_sogne.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        const vurn::ParishList list = vurn::parseParishList(bytes);
        const vurn::ParishColumns columns = vurn::parishColumns(list.header, 6);
        benchmark::DoNotOptimize(vurn::matchParishRows(list, columns, vurn::parishSearchName("Ribe"), 'S', "19001"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParishLookupInShippedList);

}  // namespace

BENCHMARK_MAIN();
