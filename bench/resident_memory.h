#pragma once
// The resident set of the process in KiB, for the benchmarks' memory counters. The heap first
// gives back the pages it holds free, so that memory taken after this call is counted even
// when earlier cases freed as much as it takes (otherwise it would reuse their pages unseen).
//
//   const long before = residentKiB();
//   ... open the file ...
//   state.counters["open_rss_KiB"] = residentKiB() - before;
#include <cstdio>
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

}  // namespace vurn
