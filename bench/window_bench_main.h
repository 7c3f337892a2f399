#pragma once
// The main of a bench that runs the program's windows in-process, offscreen, as the window tests
// run them: the application, the cases registered and run, what the cases kept released before
// the application (whose widgets it holds) ends, and the closing table of the medians.
//
//   int main(int argc, char** argv) {
//       return vurn::runWindowBench(argc, argv, {vurn::registerCases, [] { vurn::fixtures.release(); },
//                                                vurn::printTable, vurn::test::startModalWatchdog});
//   }
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "median_table.h"
#include "platform/platform_setup.h"

namespace vurn {

// One fixture (a program with its transcription, a file of n lines ...) at a time: the cases run
// size by size, and a new size ends the last fixture, with its program and files, before the
// next is built. main() releases the last one before the application, whose widgets it holds.
//   OneFixtureAtATime<Transcription> fixtures;
//   Transcription& t = fixtures.of(100000);   // built once for every case of that size
template <class Fixture>
class OneFixtureAtATime {
public:
    Fixture& of(int size) {
        if (!fixture_ || size_ != size) {
            fixture_.reset();
            fixture_ = std::make_unique<Fixture>(size);
            size_ = size;
        }
        return *fixture_;
    }
    void release() { fixture_.reset(); }

private:
    std::unique_ptr<Fixture> fixture_;
    int size_ = 0;
};

struct WindowBench {
    std::function<void()> registerCases;                 // nothing: the cases register themselves
    std::function<void()> release;                       // what the cases kept, let go
    std::function<void(const MedianTable&)> printTable;  // nothing: the console report only
    void (*startWatchdog)() = nullptr;                   // answers a modal box left open, where linked
};

inline int runWindowBench(int argc, char** argv, const WindowBench& bench) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    setUpPlatform();
    if (bench.startWatchdog != nullptr) bench.startWatchdog();
    benchmark::Initialize(&argc, argv);
    if (bench.registerCases) bench.registerCases();
    MedianTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    if (bench.release) bench.release();
    if (bench.printTable) bench.printTable(table);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vurn
