#pragma once
// One timed pass over a database file from its first block to its last, one block at a time
// through the store's file seam: the yardstick the benches hold whole-file work against
// ("the export costs N sequential reads", "the check costs N sequential reads").
//
//   for (auto _ : state) readEveryBlockOnce(state, bench.path());
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn {

inline void readEveryBlockOnce(benchmark::State& state, const std::string& path) {
    std::unique_ptr<BlockFile> file;
    std::int64_t size = 0;
    if (!posixFileSystem().open(path, OpenMode::ReadOnly, file).ok() || !file->size(size).ok()) {
        state.SkipWithError("open failed");
        return;
    }
    BlockBytes bytes;
    for (std::int32_t b = 1; b <= size / kBlockSize; ++b) {
        if (!file->readBlock(b, bytes).ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes);
    }
    file->close().ignoreError();  // open for reading only
}

}  // namespace vurn
