/*
 * Collects written blocks in memory and passes them to the inner file in ascending runs. A
 * single-block read looks among the held blocks first, while reads and writes of whole runs flush
 * before they touch the file. A flush empties the buffer and its slot table whether or not the
 * writing succeeded, so a failure is reported once, by the call that caused the flush.
 */
#include "store/sync_at_close.h"

#include <algorithm>
#include <numeric>

namespace vurn {

SyncAtCloseFileSystem::File::File(std::unique_ptr<BlockFile> inner, std::size_t heldBlocks,
                                  std::shared_ptr<FlushCount> count)
    : ForwardingBlockFile(std::move(inner)), count_(std::move(count)), heldBlocks_(heldBlocks) {
    if (heldBlocks_ == 0) return;
    // Holding 3 blocks gives 8 slots, since 4 is below 2 * 3; the power of two lets slotOf wrap
    // with a mask.
    std::size_t slots = 1;
    while (slots < 2 * heldBlocks_) slots *= 2;
    slotBlock_.assign(slots, 0);
    slotPlace_.assign(slots, 0);
    held_.reserve(heldBlocks_);
    heldNumbers_.reserve(heldBlocks_);
}

// The table must not be empty, or the mask wraps round; callers check that first. The probe ends
// because at most half the slots fill, and slots are only emptied all together, so no probe path
// is broken.
std::size_t SyncAtCloseFileSystem::File::slotOf(std::int32_t n) const {
    const std::size_t mask = slotBlock_.size() - 1;
    std::size_t slot = (static_cast<std::size_t>(n) * 2654435761u) & mask;
    while (slotBlock_[slot] != 0 && slotBlock_[slot] != n) slot = (slot + 1) & mask;
    return slot;
}

Status SyncAtCloseFileSystem::File::readBlock(std::int32_t n, BlockBytes& bytes) {
    // Block numbers start at 1: an empty slot holds 0.
    if (held_.empty() || n < 1) return inner().readBlock(n, bytes);
    const std::size_t slot = slotOf(n);
    if (slotBlock_[slot] != n) return inner().readBlock(n, bytes);
    bytes = held_[slotPlace_[slot]];
    return Status::okStatus();
}

Status SyncAtCloseFileSystem::File::readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) {
    // A run read whole from the file must hold what was written last.
    Status s = writeHeld();
    return s.ok() ? inner().readBlocks(first, count, bytes) : s;
}

Status SyncAtCloseFileSystem::File::writeBlock(std::int32_t n, const BlockBytes& bytes) {
    if (heldBlocks_ == 0 || n < 1) return inner().writeBlock(n, bytes);
    const std::size_t slot = slotOf(n);
    // A block written again replaces its held copy and does not count towards the bound.
    if (slotBlock_[slot] == n) {
        held_[slotPlace_[slot]] = bytes;
        return Status::okStatus();
    }
    slotBlock_[slot] = n;
    slotPlace_[slot] = held_.size();
    held_.push_back(bytes);
    heldNumbers_.push_back(n);
    highestHeld_ = std::max(highestHeld_, n);
    if (held_.size() < heldBlocks_) return Status::okStatus();
    // The blocks start on their way to the disk at once: the sync at the close then finds most
    // of a large file written already, instead of waiting for all of it.
    const Status s = writeHeld();
    if (s.ok()) inner().startWriteBack();
    return s;
}

Status SyncAtCloseFileSystem::File::writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) {
    // Blocks held for this run would overwrite it later: they go first.
    Status s = writeHeld();
    return s.ok() ? inner().writeBlocks(first, count, bytes) : s;
}

Status SyncAtCloseFileSystem::File::size(std::int64_t& bytes) {
    Status s = inner().size(bytes);
    // Held blocks may lie past the file's end: 10 blocks in the file and block 12 held give 12 *
    // kBlockSize.
    if (s.ok() && !held_.empty()) bytes = std::max<std::int64_t>(bytes, std::int64_t{highestHeld_} * kBlockSize);
    return s;
}

Status SyncAtCloseFileSystem::File::close() {
    const Status written = writeHeld();
    // A failed write skips the sync, but the inner file is closed regardless; the earliest failure
    // is returned.
    const Status synced = written.ok() ? inner().sync() : written;
    const Status closed = inner().close();
    return synced.ok() ? closed : synced;
}

Status SyncAtCloseFileSystem::File::writeHeld() {
    if (held_.empty()) return Status::okStatus();
    std::vector<std::size_t> order(held_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return heldNumbers_[a] < heldNumbers_[b]; });
    Status s;
    for (std::size_t k = 0; s.ok() && k < order.size();) {
        const std::int32_t first = heldNumbers_[order[k]];
        std::int32_t count = 0;
        run_.clear();
        // Blocks held in the order 7, 3, 4 go out as the run 3-4, then 7.
        for (; k < order.size() && heldNumbers_[order[k]] == first + count; ++k, ++count) {
            const BlockBytes& block = held_[order[k]];
            run_.insert(run_.end(), block.begin(), block.end());
        }
        s = inner().writeBlocks(first, count, run_);
    }
    // Cleared after a failure too: the unwritten blocks are dropped, and later reads of them go to
    // the inner file.
    held_.clear();
    heldNumbers_.clear();
    std::fill(slotBlock_.begin(), slotBlock_.end(), 0);
    highestHeld_ = 0;
    ++count_->flushes;
    if (!s.ok()) ++count_->failed;
    return s;
}

}  // namespace vurn
