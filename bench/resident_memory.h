#pragma once
// The resident set of the process in KiB, for the benchmarks' memory counters. The heap first
// gives back the pages it holds free, so that memory taken after this call is counted even
// when earlier cases freed as much as it takes (otherwise it would reuse their pages unseen).
//
//   const long before = residentKiB();
//   ... open the file ...
//   state.counters["open_rss_KiB"] = residentKiB() - before;
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace vurn {

inline long residentKiB() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The highest resident set of the process in KiB since the last resetPeakResident(): what a
// run took at its worst, even where it gave it all back before it ended.
//
//   const long before = residentKiB();
//   resetPeakResident();
//   ... import the package ...
//   state.counters["peak_KiB"] = peakResidentKiB() - before;
inline void resetPeakResident() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return;
    std::fputs("5", f);
    std::fclose(f);
}

inline long peakResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return 0;
    char line[256];
    long peak = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
    }
    std::fclose(f);
    return peak;
}

}  // namespace vurn
