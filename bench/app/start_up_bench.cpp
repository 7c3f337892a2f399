// The start of VURN_cenA to its drawn start page, beside the floor of any Qt program: a bare
// window that draws one caption. Each is a whole process run (QApplication, the program's start,
// the first drawing), started the way a user starts it, and ends once its first window is drawn
// (first_paint.h), so the figure is what the user waits.
//   StartPage/0                    the transcription current is empty (nothing typed yet)
//   StartPage/1000 … /100000       the transcription current holds that many persons
//   WholeFileCheck/N               DATACHECK of that transcription's file, in-process: what a
//                                  start that checks the last transcription may add to the floor
//                                  (the start checks it right after its first drawing, so the
//                                  page shown does not wait for it)
//   FirstTableOpening/1000 … /100000  "Tabel visning" on the persons' tab, clicked in a new run of
//                                  the program once its start has run (first_table_probe): the ms
//                                  to the table's drawn rows, timed inside that run; its floor a
//                                  bare window's first table, timed inside its own run
//                                  (bare_table_probe)
// Every start is paired with a run of the bare window just before it, so that the two meet the
// machine in the same state: a start and its floor measured minutes apart drift by as much as
// the goal's margin on a shared machine. Each repetition reports the floor's mean ("floor_ms")
// and the starts' time over the floors' ("per_floor"). The table at the end gives the median of
// each case's repetitions: the goal is at most twice the bare window, plus the whole-file check
// where the start runs it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "dialogs/d101.h"
#include "entry_program.h"
#include "median_table.h"
#include "store/data_check.h"
#include "window_bench_main.h"

extern char** environ;

namespace vurn {
namespace {

namespace fs = std::filesystem;

// Runs the program at `path` (argv[0] = path, argv[1] = `argument` unless empty) in `folder` with
// XDG_CONFIG_HOME = `configHome` and waits for its end; the wall time in ms, or a negative figure
// when it failed.
double timedRun(const fs::path& path, const fs::path& folder, const std::string& configHome,
                std::string argument = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0) environment.push_back(entry);
    }
    if (!configHome.empty()) environment.push_back("XDG_CONFIG_HOME=" + configHome);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = path.string();
    char* argv[] = {program.data(), argument.empty() ? nullptr : argument.data(), nullptr};

    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    fs::current_path(before);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double bareWindowRun() {
    return timedRun(fs::path(VURN_BIN_DIR) / "bare_window_probe", fs::temp_directory_path(), "");
}

// The figure a probe wrote into its figure file (probe_figure.h); negative when there is none.
double figureOf(const fs::path& figureFile) {
    std::FILE* in = std::fopen(figureFile.c_str(), "r");
    if (in == nullptr) return -1;
    double ms = -1;
    if (std::fscanf(in, "%lf", &ms) != 1) ms = -1;
    std::fclose(in);
    fs::remove(figureFile);
    return ms;
}

double bareTableRun() {
    const fs::path figureFile = fs::temp_directory_path() / "vurn_bare_table_figure";
    if (timedRun(fs::path(VURN_BIN_DIR) / "bare_table_probe", fs::temp_directory_path(), "", figureFile) < 0) return -1;
    return figureOf(figureFile);
}

// A transcription K1801 of CEN-1801 with `persons` persons, current when the program starts; a
// probe runs as VURN_cenA in the program folder, so it finds the edition's files and settings.
struct StartedTranscription {
    int persons;
    test::EntryProgram program;
    std::string configHome;

    explicit StartedTranscription(int count) : persons(count) {
        if (!program.writeTranscriptionWithPersons(persons)) throw std::runtime_error("the persons cannot be appended");
        configHome = std::getenv("XDG_CONFIG_HOME");
    }
    std::string path() const { return (program.startFolderPath() / "K1801.vdb").string(); }
    // The start to the drawn start page (start_page_probe); its wall time in ms.
    double start() { return run("start_page_probe", {}); }
    // The table view's first opening (first_table_probe); the ms it timed.
    double firstTableOpening() {
        const fs::path figureFile = program.startFolderPath() / "table_figure";
        if (run("first_table_probe", figureFile) < 0) return -1;
        return figureOf(figureFile);
    }

private:
    // The probe linked as VURN_cenA and run; its wall time in ms.
    double run(const std::string& probe, const std::string& argument) {
        const fs::path link = program.programFolderPath() / "VURN_cenA";
        if (linkedProbe_ != probe) {
            fs::remove(link);
            fs::create_symlink(fs::path(VURN_BIN_DIR) / probe, link);
            linkedProbe_ = probe;
        }
        return timedRun(link, program.startFolderPath(), configHome, argument);
    }
    std::string linkedProbe_;
};

OneFixtureAtATime<StartedTranscription> fixtures;

StartedTranscription& transcription(int persons) {
    return fixtures.of(persons);
}

// Each timed run of the program beside its floor run just before it, so that both meet the
// machine alike; the counters give the floor's mean and the ratio of the sums. A run that did
// not end well (-1) stops the case.
void timeBesideItsFloor(benchmark::State& state, const std::function<double()>& floorRun,
                        const std::function<double()>& timedRun) {
    double floorSum = 0, timedSum = 0;
    for (auto _ : state) {
        const double floor = floorRun();
        const double timed = floor < 0 ? -1 : timedRun();
        if (timed < 0) {
            state.SkipWithError("a probe did not end well");
            return;
        }
        floorSum += floor;
        timedSum += timed;
        state.SetIterationTime(timed / 1000.0);
    }
    state.counters["floor_ms"] = floorSum / static_cast<double>(state.iterations());
    state.counters["per_floor"] = timedSum / floorSum;
}

void StartPage(benchmark::State& state, int persons) {
    StartedTranscription& t = transcription(persons);
    timeBesideItsFloor(state, bareWindowRun, [&] { return t.start(); });
}

// Each opening beside a bare window's first table.
void FirstTableOpening(benchmark::State& state, int persons) {
    StartedTranscription& t = transcription(persons);
    timeBesideItsFloor(state, bareTableRun, [&] { return t.firstTableOpening(); });
}

void WholeFileCheck(benchmark::State& state, int persons) {
    StartedTranscription& t = transcription(persons);
    t.program.start();
    for (auto _ : state) benchmark::DoNotOptimize(dataCheck(t.program.store(), "K1801   "));
    t.program.exit();
}

constexpr int kSizes[] = {0, 1000, 10000, 100000};

void printTable(const MedianTable& t) {
    MedianTable::printHeading(kSizes);
    MedianTable::printRow("floor: a bare window drawn (ms)", "", kSizes, [&](int n) { return t.counter("StartPage", "floor_ms", n); });
    MedianTable::printRow("VURN_cenA to its drawn start page (ms)", "", kSizes, [&](int n) { return t.ms("StartPage", n); });
    MedianTable::printRow("whole-file check of the transcription (ms)", "", kSizes, [&](int n) { return t.ms("WholeFileCheck", n); });
    MedianTable::printRow("start page / floor", "", kSizes, [&](int n) { return t.counter("StartPage", "per_floor", n); });
    MedianTable::printRow("allowed: 2 + the check / floor", "start page / floor <= this", kSizes, [&](int n) {
        const double floor = t.counter("StartPage", "floor_ms", n);
        const double check = n == 0 ? 0 : t.ms("WholeFileCheck", n);
        return floor <= 0 || check < 0 ? -1 : 2 + check / floor;
    });
    MedianTable::printRow("floor: a bare window's first table (ms)", "", kSizes,
                          [&](int n) { return t.counter("FirstTableOpening", "floor_ms", n); });
    MedianTable::printRow("table view's first opening in a run (ms)", "<= 16", kSizes,
                          [&](int n) { return t.ms("FirstTableOpening", n); });
    MedianTable::printRow("table view's first opening / floor", "", kSizes,
                          [&](int n) { return t.counter("FirstTableOpening", "per_floor", n); });
}

void registerCases() {
    for (int n : kSizes) {
        const std::string size = std::string("/").append(std::to_string(n));
        benchmark::RegisterBenchmark(("StartPage" + size).c_str(), StartPage, n)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(kTableRepetitions);
        if (n > 0) {
            benchmark::RegisterBenchmark(("WholeFileCheck" + size).c_str(), WholeFileCheck, n)
                ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kTableRepetitions);
            benchmark::RegisterBenchmark(("FirstTableOpening" + size).c_str(), FirstTableOpening, n)
                ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(kTableRepetitions);
        }
    }
}

}  // namespace
}  // namespace vurn

namespace vurn::test {
void startModalWatchdog();
}

int main(int argc, char** argv) {
    return vurn::runWindowBench(argc, argv, {vurn::registerCases, [] { vurn::fixtures.release(); }, vurn::printTable,
                                             vurn::test::startModalWatchdog});
}
