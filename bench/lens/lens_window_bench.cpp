// The tool's window on a file of 100,000 posts on disk: the whole listing into the list with
// the progress window (what "Database" and "First 100 only" do), a block shown from the
// listing, and the base pass over all 200,003 blocks.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "large_file.h"
#include "dialogs/d301.h"
#include "lens/lens_program.h"
#include "lens/lens_window.h"
#include "platform/platform_setup.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

struct LargeFileRun {
    test::TempFolder folder;
    test::ScriptedPrompter boxes;
    std::unique_ptr<LensRun> run;

    LargeFileRun() {
        test::writeFile(folder / "large.vdb", bench::largeFileBytes());
        run = std::make_unique<LensRun>(std::vector<std::string>{(folder / "large.vdb").string()});
        run->start();
    }
};

void BM_ListInWindow(benchmark::State& state) {
    LargeFileRun lens;
    for (auto _ : state) VURNLENSAPPLY_SUB(lens.run->state().main, dlg301::FirstHundredOnly, CLICKED);
    state.counters["lines"] = static_cast<double>(lens.run->state().listing.lines.size());
}
BENCHMARK(BM_ListInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowRecord(benchmark::State& state) {
    LargeFileRun lens;
    std::int32_t b = 4;
    for (auto _ : state) {
        SHOW_RECORD(lens.run->state().main, b);
        b = b < 200000 ? b + 2 : 4;
    }
}
BENCHMARK(BM_ShowRecord)->Unit(benchmark::kMicrosecond);

void BM_RepairBaseInWindow(benchmark::State& state) {
    LargeFileRun lens;
    for (auto _ : state) VURNLENSAPPLY_SUB(lens.run->state().main, dlg301::RepairBase, CLICKED);
}
BENCHMARK(BM_RepairBaseInWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vurn

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    vurn::setUpPlatform();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
