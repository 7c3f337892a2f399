// The listing of a file of 100,000 posts with their continuation blocks (200,003 blocks), from
// a file in memory: the walks, the lines and the link tables.
#include <benchmark/benchmark.h>

#include "large_file.h"
#include "lens/database_listing.h"
#include "store/memory_block_file.h"

namespace vurn {
namespace {

void BM_ListLargeFile(benchmark::State& state) {
    test::MemoryFileSystem files;
    files.putFile("/data/large.vdb", bench::largeFileBytes());
    std::unique_ptr<BlockFile> file;
    if (!files.open("/data/large.vdb", OpenMode::ReadOnly, file).ok()) state.SkipWithError("no file");
    for (auto _ : state) {
        DatabaseListing listing;
        benchmark::DoNotOptimize(listDatabase(*file, false, nullptr, listing).ok());
        state.counters["lines"] = static_cast<double>(listing.lines.size());
    }
}
BENCHMARK(BM_ListLargeFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
