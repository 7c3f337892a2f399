// The tool's window on transcriptions of 0 (empty), 1,000, 10,000 and 100,000 persons on disk:
//   ShowTheListing     the file listed again (what "First 100 only" does) up to the listing shown
//                      in the list, with the progress window; rss_KiB: the memory the window
//                      holds beyond what it holds for the empty transcription
//   ReadTheFileWhole   the floor: the file read from start to end in large pieces, as `cat` does
//   ShowRecord         a block shown from the listing (100,000 persons)
//   RepairBaseInWindow the base pass over every block, its lines shown (100,000 persons)
//   DumpTheChain       "Dump the chain" of a person shown from the listing: the part's head and
//                      its 100,000 posts written as a CSV file beside the database; peak_KiB:
//                      how far the resident set rose above where it stood before
// Each case runs five times; the table at the end gives the median of the five against the goals:
// the listing of 100,000 persons shown within 50 ms, in at most 14.5 MB more than the empty one,
// and the chain dumped in at most 16 MB more than the window held before.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "large_file.h"
#include "median_table.h"
#include "read_every_block.h"
#include "resident_memory.h"
#include "dialogs/d301.h"
#include "lens/lens_program.h"
#include "lens/lens_window.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"
#include "window_bench_main.h"

namespace vurn {
namespace {

constexpr int kLargest = 100000;

// The window, started on the empty transcription, and a file of each size beside it.
struct LensWindow {
    test::TempFolder folder;
    test::ScriptedPrompter boxes;
    std::map<int, std::string> paths;  // by record count
    std::unique_ptr<LensRun> run;

    LensWindow() {
        for (int records : bench::kRecordCounts) {
            const auto path = folder / ("persons" + std::to_string(records) + ".vdb");
            test::writeFile(path, bench::transcriptionBytes(records));
            paths[records] = path.string();
        }
        run = std::make_unique<LensRun>(std::vector<std::string>{paths[0]});
        run->start();
    }
    DialogRecord& main() { return run->state().main; }
    // The file of that many records listed again, up to the listing shown.
    void list(int records) {
        DLGSETTEXT(main(), dlg301::Path, paths[records]);
        VURNLENSAPPLY_SUB(main(), dlg301::FirstHundredOnly, CLICKED);
        QCoreApplication::processEvents();
    }
};

// One window for every case; main() ends it before the application, whose widgets it holds.
std::unique_ptr<LensWindow> window;

LensWindow& lensWindow() {
    if (!window) window = std::make_unique<LensWindow>();
    return *window;
}

void ShowTheListing(benchmark::State& state, int records) {
    LensWindow& lens = lensWindow();
    long added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lens.list(0);
        const long before = residentKiB();
        state.ResumeTiming();
        lens.list(records);
        state.PauseTiming();
        added = std::max(added, residentKiB() - before);
        state.ResumeTiming();
    }
    state.counters["rss_KiB"] = static_cast<double>(added);
    state.counters["lines"] = static_cast<double>(lens.run->state().listing.lines.size());
}

void ReadTheFileWhole(benchmark::State& state, int records) {
    const std::string& path = lensWindow().paths[records];
    std::vector<char> piece(1 << 20);
    for (auto _ : state) readFileWholeOnce(state, path, piece);
}

void ShowRecord(benchmark::State& state, int records) {
    LensWindow& lens = lensWindow();
    lens.list(records);
    std::int32_t b = 6;
    for (auto _ : state) {
        SHOW_RECORD(lens.main(), b);
        b = b < records ? b + 1 : 6;
    }
}

void RepairBaseInWindow(benchmark::State& state, int records) {
    LensWindow& lens = lensWindow();
    DLGSETTEXT(lens.main(), dlg301::Path, lens.paths[records]);
    for (auto _ : state) {
        VURNLENSAPPLY_SUB(lens.main(), dlg301::RepairBase, CLICKED);
        QCoreApplication::processEvents();
    }
}

void DumpTheChain(benchmark::State& state, int records) {
    LensWindow& lens = lensWindow();
    lens.list(records);
    SHOW_RECORD(lens.main(), 7);
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lens.boxes.clear();
        const long before = residentKiB();
        resetPeakResident();
        state.ResumeTiming();
        VURNLENSAPPLY_SUB(lens.main(), dlg301::DumpChain, CLICKED);
        state.PauseTiming();
        peak = std::max(peak, peakResidentKiB() - before);
        if (lens.boxes.texts().size() != 1 || lens.boxes.texts().front().rfind("Chain dumped to: ", 0) != 0) {
            state.SkipWithError("the chain was not dumped");
        }
        state.ResumeTiming();
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
}

struct Registered {
    const char* name;
    void (*run)(benchmark::State&, int);
    bool largestOnly;
    benchmark::TimeUnit unit;
    int iterations;  // 0: as many as the library chooses
};

const Registered kCases[] = {
    {"ShowTheListing", ShowTheListing, false, benchmark::kMillisecond, 5},
    {"ReadTheFileWhole", ReadTheFileWhole, false, benchmark::kMillisecond, 0},
    {"ShowRecord", ShowRecord, true, benchmark::kMicrosecond, 0},
    {"RepairBaseInWindow", RepairBaseInWindow, true, benchmark::kMillisecond, 2},
    {"DumpTheChain", DumpTheChain, true, benchmark::kMillisecond, 2},
};

void registerCases() {
    for (int records : bench::kRecordCounts) {
        for (const Registered& c : kCases) {
            if (c.largestOnly && records != kLargest) continue;
            auto* b = benchmark::RegisterBenchmark((std::string(c.name) + "/" + std::to_string(records)).c_str(),
                                                   [run = c.run, records](benchmark::State& state) { run(state, records); });
            b->Unit(c.unit)->Repetitions(kTableRepetitions);
            if (c.iterations > 0) b->Iterations(c.iterations);
        }
    }
}

void printTable(const MedianTable& t) {
    const std::span<const int> sizes{bench::kRecordCounts};
    MedianTable::printHeading(sizes);
    MedianTable::printRow("listing shown (ms)", "<= 50 at 100,000", sizes, [&](int n) { return t.ms("ShowTheListing", n); });
    MedianTable::printRow("floor: the file read whole, as cat (ms)", "", sizes, [&](int n) { return t.ms("ReadTheFileWhole", n); });
    MedianTable::printRow("listing shown / floor", "", sizes, [&](int n) { return t.ratio("ShowTheListing", "ReadTheFileWhole", n); });
    MedianTable::printRow("memory beyond the empty file's (MB)", "<= 14.5", sizes, [&](int n) {
        const double added = t.counter("ShowTheListing", "rss_KiB", n);
        return added < 0 ? -1 : added / 1024.0;
    });
    MedianTable::printRow("lines listed", "", sizes, [&](int n) { return t.counter("ShowTheListing", "lines", n); });
    MedianTable::printRow("a block shown (ms)", "keep", sizes, [&](int n) { return t.ms("ShowRecord", n); });
    MedianTable::printRow("base pass, its lines shown (ms)", "keep", sizes, [&](int n) { return t.ms("RepairBaseInWindow", n); });
    MedianTable::printRow("chain dumped (ms)", "", sizes, [&](int n) { return t.ms("DumpTheChain", n); });
    MedianTable::printRow("chain dumped / floor", "", sizes, [&](int n) { return t.ratio("DumpTheChain", "ReadTheFileWhole", n); });
    MedianTable::printRow("memory the dump took at its peak (MB)", "<= 16", sizes, [&](int n) {
        const double peak = t.counter("DumpTheChain", "peak_KiB", n);
        return peak < 0 ? -1 : peak / 1024.0;
    });
}

}  // namespace
}  // namespace vurn

int main(int argc, char** argv) {
    return vurn::runWindowBench(argc, argv, {vurn::registerCases, [] { vurn::window.reset(); }, vurn::printTable});
}
