#include "store/sync_at_close.h"

#include <algorithm>
#include <numeric>

namespace vurn {

Status SyncAtCloseFileSystem::File::readBlock(std::int32_t n, BlockBytes& bytes) {
    const auto held = where_.find(n);
    if (held == where_.end()) return inner().readBlock(n, bytes);
    bytes = held_[held->second];
    return Status::okStatus();
}

Status SyncAtCloseFileSystem::File::readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) {
    // A run read whole from the file must hold what was written last.
    Status s = writeHeld();
    return s.ok() ? inner().readBlocks(first, count, bytes) : s;
}

Status SyncAtCloseFileSystem::File::writeBlock(std::int32_t n, const BlockBytes& bytes) {
    if (heldBlocks_ == 0) return inner().writeBlock(n, bytes);
    const auto [at, added] = where_.try_emplace(n, held_.size());
    if (!added) {
        held_[at->second] = bytes;
        return Status::okStatus();
    }
    held_.push_back(bytes);
    heldNumbers_.push_back(n);
    highestHeld_ = std::max(highestHeld_, n);
    return held_.size() >= heldBlocks_ ? writeHeld() : Status::okStatus();
}

Status SyncAtCloseFileSystem::File::writeBlocks(std::int32_t first, std::int32_t count, const std::vector<unsigned char>& bytes) {
    // Blocks held for this run would overwrite it later: they go first.
    Status s = writeHeld();
    return s.ok() ? inner().writeBlocks(first, count, bytes) : s;
}

Status SyncAtCloseFileSystem::File::size(std::int64_t& bytes) {
    Status s = inner().size(bytes);
    if (s.ok() && !held_.empty()) bytes = std::max<std::int64_t>(bytes, std::int64_t{highestHeld_} * kBlockSize);
    return s;
}

Status SyncAtCloseFileSystem::File::close() {
    const Status written = writeHeld();
    const Status synced = written.ok() ? inner().sync() : written;
    const Status closed = inner().close();
    return synced.ok() ? closed : synced;
}

Status SyncAtCloseFileSystem::File::writeHeld() {
    std::vector<std::size_t> order(held_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return heldNumbers_[a] < heldNumbers_[b]; });
    std::vector<unsigned char> run;
    Status s;
    for (std::size_t k = 0; s.ok() && k < order.size();) {
        const std::int32_t first = heldNumbers_[order[k]];
        std::int32_t count = 0;
        run.clear();
        for (; k < order.size() && heldNumbers_[order[k]] == first + count; ++k, ++count) {
            const BlockBytes& block = held_[order[k]];
            run.insert(run.end(), block.begin(), block.end());
        }
        s = inner().writeBlocks(first, count, run);
    }
    held_.clear();
    heldNumbers_.clear();
    where_.clear();
    highestHeld_ = 0;
    return s;
}

}  // namespace vurn
