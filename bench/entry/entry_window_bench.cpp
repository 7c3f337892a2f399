// The entry window's record commands on a transcription of 100,000 persons (CEN-1801), on real
// widgets: saving a new person after the last one ("&Gem" in append mode: the write, the
// re-read and the next new record), saving a correction, the next and the previous record, and
// going to a typed record number. Each should stay well within one frame (16 ms). Also the
// once-a-run check of the group's chain at its first opening, the filling of its table view, and
// the statistics' counting against the whole-file check, and a search that finds nothing.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <random>

#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/entry_services.h"
#include "entry/open_window.h"
#include "entry/project_setup.h"
#include "entry/table/table_state.h"
#include "entry_program.h"
#include "person_file.h"
#include "input/input_state.h"
#include "input/search_replace.h"
#include "platform/platform_setup.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "store/data_check.h"

namespace vurn {
namespace {

constexpr int kPersons = 2;
constexpr int kPostCount = 100000;

// The program with a transcription of 100,000 persons open on their tab.
struct BigTranscription {
    test::EntryProgram program;
    BigTranscription() {
        program.start();
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.openForEntry();
        program.pressFrame(1060);
        program.exit();
        if (!test::appendPersons((program.startFolderPath() / "K1801.vdb").string(), kPostCount).ok())
            throw std::runtime_error("the persons cannot be appended");
        program.start();
        program.openForEntry();
        program.selectTab(kPersons);
    }
    void goToNumber(int n) {
        auto* box = qobject_cast<QLineEdit*>(dialogControl(program.frame(), 1063));
        box->setText(QString::number(n));
        QTest::keyClick(box, Qt::Key_Return);
    }
};

BigTranscription& big() {
    static BigTranscription transcription;
    return transcription;
}

void BM_SaveANewPersonAfterTheLast(benchmark::State& state) {
    BigTranscription& t = big();
    t.goToNumber(kPostCount);
    t.program.pressFrame(1056);
    int n = 0;
    for (auto _ : state) {
        setWindowText(t.program.shell().formWindows.input.at(kPersons).at(6), "Ny person " + std::to_string(++n));
        setWindowText(t.program.shell().formWindows.input.at(kPersons).at(8), "30");
        t.program.pressFrame(dlg101::Gem);
    }
    t.program.pressFrame(1060);
}
BENCHMARK(BM_SaveANewPersonAfterTheLast)->Unit(benchmark::kMillisecond);

void BM_SaveACorrection(benchmark::State& state) {
    BigTranscription& t = big();
    t.goToNumber(kPostCount / 2);
    int n = 0;
    for (auto _ : state) {
        t.program.pressFrame(dlg101::Ret);
        setWindowText(t.program.shell().formWindows.input.at(kPersons).at(8), std::to_string(++n % 90));
        t.program.pressFrame(dlg101::Gem);
    }
}
BENCHMARK(BM_SaveACorrection)->Unit(benchmark::kMillisecond);

void BM_NextRecord(benchmark::State& state) {
    BigTranscription& t = big();
    t.goToNumber(kPostCount / 2);
    for (auto _ : state) t.program.pressFrame(dlg101::Next);
}
BENCHMARK(BM_NextRecord)->Unit(benchmark::kMillisecond);

void BM_PreviousRecord(benchmark::State& state) {
    BigTranscription& t = big();
    t.goToNumber(kPostCount / 2);
    for (auto _ : state) t.program.pressFrame(dlg101::Previous);
}
BENCHMARK(BM_PreviousRecord)->Unit(benchmark::kMillisecond);

void BM_GoToTypedNumber(benchmark::State& state) {
    BigTranscription& t = big();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(1, kPostCount);
    for (auto _ : state) t.goToNumber(number(random));
}
BENCHMARK(BM_GoToTypedNumber)->Unit(benchmark::kMillisecond);

void BM_FirstRecord(benchmark::State& state) {
    BigTranscription& t = big();
    for (auto _ : state) {
        state.PauseTiming();
        t.goToNumber(kPostCount);
        state.ResumeTiming();
        t.program.pressFrame(dlg101::First);
    }
}
BENCHMARK(BM_FirstRecord)->Unit(benchmark::kMillisecond);

// The first opening of the group in a run walks its whole chain once, with the progress window.
void BM_FirstOpeningOfTheGroupInARun(benchmark::State& state) {
    BigTranscription& t = big();
    for (auto _ : state) {
        t.program.entry().GroupScanned.at(kPersons) = false;
        OPENWINDOW(kPersons);
    }
}
BENCHMARK(BM_FirstOpeningOfTheGroupInARun)->Unit(benchmark::kMillisecond)->Iterations(5);

// The table view of the 100,000 persons: the table button reads every post's first block into
// the rows (with the progress window), sizes the columns and shows the current row; then back.
// Should stay under 1 s.
void BM_OpenTheTableOfTheGroup(benchmark::State& state) {
    BigTranscription& t = big();
    for (auto _ : state) {
        t.program.pressFrame(1065);
        QCoreApplication::processEvents();
        state.PauseTiming();
        t.program.press(t.program.shell().dialogs.tableView, 1060);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheTableOfTheGroup)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Statistik" up to its list (without the window: the counting ANYDATA runs), on its own
// read-only handle, against the whole-file check of the same file, which it must not exceed.
void BM_StatisticsCounting(benchmark::State& state) {
    BigTranscription& t = big();
    for (auto _ : state) benchmark::DoNotOptimize(ANYDATA());
    state.counters["persons"] = t.program.entry().PostCounts.at(kPersons);
}
BENCHMARK(BM_StatisticsCounting)->Unit(benchmark::kMillisecond);

void BM_WholeFileCheck(benchmark::State& state) {
    big();
    for (auto _ : state) benchmark::DoNotOptimize(DATACHECK("K1801   "));
}
BENCHMARK(BM_WholeFileCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// F3 for a text no person's name holds: the step shows every other post of the group in turn
// (with the progress window and the event loop every 25 posts) and comes back to the first.
// Posts searched per second.
void BM_SearchWithoutAHit(benchmark::State& state) {
    BigTranscription& t = big();
    t.program.pressFrame(dlg101::First);
    tableViewState().RangeFrom = 0;
    tableViewState().RangeTo = 0;
    InputState& input = installed<InputState>();
    input.search.text = fixedWidth("ingen s\xE5dan", 2000);
    input.search.length = 10;
    input.search.oneFieldOnly = true;
    input.search.backward = false;
    input.search.fillMode = false;
    for (auto _ : state) {
        input.KeyField = 6;
        benchmark::DoNotOptimize(FIND_NEXT());
    }
    state.SetItemsProcessed(state.iterations() * (kPostCount - 1));
}
BENCHMARK(BM_SearchWithoutAHit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vurn

namespace vurn::test {
void startModalWatchdog();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vurn::setUpPlatform();
    vurn::test::startModalWatchdog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
