// The listing alone, from a file in memory: the walks, the lines and the link tables of a
// transcription of 1,000, 10,000 and 100,000 persons.
#include <benchmark/benchmark.h>

#include "large_file.h"
#include "lens/database_listing.h"
#include "store/memory_block_file.h"

namespace vurn {
namespace {

void BM_ListTheFile(benchmark::State& state) {
    test::MemoryFileSystem files;
    files.putFile("/data/large.vdb", bench::transcriptionBytes(static_cast<int>(state.range(0))));
    std::unique_ptr<BlockFile> file;
    if (!files.open("/data/large.vdb", OpenMode::ReadOnly, file).ok()) state.SkipWithError("no file");
    for (auto _ : state) {
        DatabaseListing listing;
        benchmark::DoNotOptimize(listDatabase(*file, false, nullptr, listing).ok());
        state.counters["lines"] = static_cast<double>(listing.lines.size());
    }
}
BENCHMARK(BM_ListTheFile)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
