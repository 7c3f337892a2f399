// The work one typed key costs the typing aids: the completion's search of a full remember list
// (50 entries of 60 characters sharing a long prefix, the worst case), the popup's lines for a
// typed prefix, and the number stepper.
#include <benchmark/benchmark.h>

#include <string>

#include "input/entry_aids.h"

namespace {

vurn::RememberList fullList() {
    vurn::RememberList list = vurn::blankRememberList();
    for (int i = 0; i < vurn::kRememberEntries; ++i) {
        list[i] = vurn::fixedWidth(std::string(40, 'a') + "entry " + std::to_string(i), vurn::kRememberEntryWidth);
    }
    return list;
}

void BM_CompletionInFullList(benchmark::State& state) {
    const vurn::RememberList list = fullList();
    const std::string typed = std::string(40, 'A') + "entry 4";  // fits "entry 4" and "entry 40".."49"
    for (auto _ : state) benchmark::DoNotOptimize(vurn::uniqueCompletion(list, typed));
}
BENCHMARK(BM_CompletionInFullList);

void BM_PopupLinesOfFullList(benchmark::State& state) {
    const vurn::RememberList list = fullList();
    for (auto _ : state) benchmark::DoNotOptimize(vurn::popupEntries(list, "aaa"));
}
BENCHMARK(BM_PopupLinesOfFullList);

void BM_NumberStepper(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vurn::steppedNumber("1834-1835", 1));
}
BENCHMARK(BM_NumberStepper);

}  // namespace

BENCHMARK_MAIN();
