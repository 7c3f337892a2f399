// The rules that run each time a field is left: reading a typed date (the parish look-up is
// measured with its reader, in bench/input).
#include <benchmark/benchmark.h>

#include "entry/rules/date_field_rule.h"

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

}  // namespace

BENCHMARK_MAIN();
