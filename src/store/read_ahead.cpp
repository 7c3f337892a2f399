#include "store/read_ahead.h"

#include <algorithm>

namespace vurn {

bool ReadAheadBlockFile::readRunFrom(std::int32_t n) {
    const bool onward = count_ > 0 && n == first_ + count_;
    const bool secondInARow = lastAlone_ > 0 && n == lastAlone_ + 1;
    const std::int32_t run = std::min(onward ? std::min(2 * count_, kMaxRun) : 2, bounds_.last() - n + 1);
    if (run <= 1 || !(onward || secondInARow)) return false;
    if (!inner_.readBlocks(n, run, run_).ok()) {
        // The run would pass the end of a file cut short: block n is read alone, as a single
        // read reads it (and fails as that one fails).
        count_ = 0;
        return false;
    }
    first_ = n;
    count_ = run;
    return true;
}

Status ReadAheadBlockFile::readBlock(std::int32_t n, BlockBytes& bytes) {
    if (!held(n) && !readRunFrom(n)) {
        // A block out of the way is read alone; the run held stays for the walk to go on.
        lastAlone_ = n;
        return inner_.readBlock(n, bytes);
    }
    const auto from = run_.begin() + static_cast<std::ptrdiff_t>(n - first_) * kBlockSize;
    std::copy(from, from + kBlockSize, bytes.begin());
    return Status::okStatus();
}

Status ReadAheadBlockFile::hold(std::int32_t n, unsigned char*& bytes) {
    if (!held(n) && !readRunFrom(n)) {
        BlockBytes alone;
        const Status s = inner_.readBlock(n, alone);
        if (!s.ok()) return s;
        run_.assign(alone.begin(), alone.end());
        first_ = n;
        count_ = 1;
        lastAlone_ = n;
    }
    bytes = run_.data() + static_cast<std::size_t>(n - first_) * kBlockSize;
    return Status::okStatus();
}

Status ReadAheadBlockFile::writeHeld(std::int32_t first, std::int32_t count) {
    if (!held(first) || !held(first + count - 1)) return Status::invalidArgument("writeHeld: blocks not held");
    const std::span<const unsigned char> run(run_);
    const Status s = inner_.writeBlocks(first, count,
                                        run.subspan(static_cast<std::size_t>(first - first_) * kBlockSize,
                                                    static_cast<std::size_t>(count) * kBlockSize));
    // A write that failed may have reached the file in part: the run no longer says what it holds.
    if (!s.ok()) forget();
    return s;
}

Status ReadAheadBlockFile::readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) {
    return inner_.readBlocks(first, count, bytes);
}

void ReadAheadBlockFile::followWrite(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) {
    for (std::int32_t k = 0; k < count; ++k) {
        if (!held(first + k)) continue;
        const auto block = bytes.subspan(static_cast<std::size_t>(k) * kBlockSize, kBlockSize);
        std::copy(block.begin(), block.end(), run_.begin() + static_cast<std::ptrdiff_t>(first + k - first_) * kBlockSize);
    }
}

Status ReadAheadBlockFile::writeBlock(std::int32_t n, const BlockBytes& bytes) {
    Status s = inner_.writeBlock(n, bytes);
    // A write that failed may have reached the file in part: the run no longer says what it holds.
    if (s.ok()) {
        followWrite(n, 1, bytes);
    } else {
        forget();
    }
    return s;
}

Status ReadAheadBlockFile::writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) {
    Status s = inner_.writeBlocks(first, count, bytes);
    if (s.ok()) {
        followWrite(first, count, bytes);
    } else {
        forget();
    }
    return s;
}

Status ReadAheadBlockFile::close() {
    forget();
    return inner_.close();
}

void ReadAheadBlockFile::forget() {
    count_ = 0;
    lastAlone_ = 0;
}

}  // namespace vurn
