// The start page's "Import" of the program's own zip package, on packages of 1,000, 10,000 and
// 100,000 persons (CEN-1801) exported by the program itself, in-process as the window tests run it:
//   PackageImport  VURN_IMPORT of the package under a new number (the transcription it came
//                  from is kept): every data file read, checked and written into a new database;
//                  peak_KiB is how far the resident set rose above where it stood before
//   UnzipPackage   `unzip -p` of the same package to /dev/null: the yardstick (one unpacking)
// The import should cost a small multiple of the unpacking, with memory that does not grow with
// the package.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "resident_memory.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/import/package_import.h"
#include "entry/open_window.h"
#include "entry_program.h"
#include "store/write_record.h"
#include "support/modal_answer.h"
#include "window_bench_main.h"

namespace vurn {
namespace {

// The program with a transcription of `persons` persons and its package beside it.
struct ExportedTranscription {
    int persons;
    test::EntryProgram program;

    explicit ExportedTranscription(int count) : persons(count) {
        if (!program.writeTranscriptionWithPersons(persons)) throw std::runtime_error("the persons cannot be appended");
        program.start();
        test::answerNextModal([](QWidget* menu) { test::clickControl(menu, 4); });
        program.press(program.startPage(), dlg142::Eksport);
        program.boxes.clear();
        if (!std::filesystem::exists(package())) throw std::runtime_error("the package was not made");
    }

    std::filesystem::path package() const { return program.startFolderPath() / "K1801.zip"; }

    // The import made undone: its database and its documentation gone, so that the next one
    // goes in under the same number again.
    void forgetImport() {
        std::filesystem::remove(program.startFolderPath() / "K1801a.vdb");
        const int d = program.form().docGroup;
        openWindow(program.store(), d);
        if (LOOKUPDOC("K1801a")) deleteRecordAndReport(program.store(), program.store().cursors.at(d).currentPost, d);
        program.boxes.clear();
    }
};

OneFixtureAtATime<ExportedTranscription> fixtures;

ExportedTranscription& transcription(int persons) {
    return fixtures.of(persons);
}

void PackageImport(benchmark::State& state) {
    ExportedTranscription& t = transcription(static_cast<int>(state.range(0)));
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // K1801 exists: No keeps it, and the package goes in as K1801a.
        t.program.boxes.answer(BoxAnswer::No);
        t.program.boxes.answer(BoxAnswer::Ok);
        const long before = residentKiB();
        resetPeakResident();
        state.ResumeTiming();
        bool reported = false;
        std::string imported;
        const bool ok = VURN_IMPORT(t.program.store(), PackageChoice{t.package().string(), true}, reported, imported);
        state.PauseTiming();
        peak = std::max(peak, peakResidentKiB() - before);
        if (!ok || imported != "K1801a") state.SkipWithError("the import failed");
        t.forgetImport();
        state.ResumeTiming();
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
}

void UnzipPackage(benchmark::State& state) {
    ExportedTranscription& t = transcription(static_cast<int>(state.range(0)));
    const std::string command = "unzip -p '" + t.package().string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    }
}

BENCHMARK(PackageImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnzipPackage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vurn

namespace vurn::test {
void startModalWatchdog();
}

int main(int argc, char** argv) {
    return vurn::runWindowBench(argc, argv, {{}, [] { vurn::fixtures.release(); }, {}, vurn::test::startModalWatchdog});
}
