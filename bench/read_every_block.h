#pragma once
// One timed pass over a database file from its first block to its last, one block at a time
// through the store's file seam: the yardstick the benches hold whole-file work against
// ("the export costs N sequential reads", "the check costs N sequential reads"); and the file
// read whole in 1 MiB pieces with read(2), as cat reads it: the floor of a pass over the file.
//
//   for (auto _ : state) readEveryBlockOnce(state, bench.path());
//   for (auto _ : state) readFileWholeOnce(state, bench.path(), buffer);   // buffer of 1 MiB
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

inline void readFileWholeOnce(benchmark::State& state, const std::string& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("open failed");
        return;
    }
    while (::read(fd, buffer.data(), buffer.size()) > 0) benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
}

}  // namespace vurn
