#pragma once
// CPU time for the benches' counters, which a machine shared with other builds disturbs far
// less than the time on the clock: the process's own, and that of the programs it ran and
// waited for (a floor such as `zip -r` run through std::system), and the floors so run.
//
//   const double before = childrenCpuMs();
//   std::system("zip -q -r floor.zip files");
//   state.counters["cpu_ms"] = childrenCpuMs() - before;
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace vurn {

inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The user and system time an rusage holds, in milliseconds.
inline double cpuMsOf(const rusage& usage) {
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

inline double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return cpuMsOf(usage);
}

// A floor that another program sets: the shell command timed once an iteration, what it leaves
// (a file) removed untimed after each, and its CPU time per iteration as the counter cpu_ms.
//
//   timeFloorCommand(state, "cp a.vdb b.vdb && sync b.vdb", "b.vdb");
inline void timeFloorCommand(benchmark::State& state, const std::string& command, const std::string& leftBehind) {
    const double cpuBefore = childrenCpuMs();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.PauseTiming();
        std::filesystem::remove(leftBehind);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = (childrenCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}

}  // namespace vurn
