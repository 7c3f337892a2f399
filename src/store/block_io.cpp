/*
 * Reads and writes numbered blocks within the bounds of the header in memory, and takes and frees
 * blocks through a list that starts in that header. BlockStore goes to the file on each call,
 * while BatchedBlocks changes bytes held by the read-ahead and gathers adjacent changes until a
 * flush, so a walk must flush before the file is used another way. A store keeps a pointer to the
 * header, so a change of last or nParts counts in its checks at once.
 */
#include "store/block_io.h"

#include <algorithm>
#include <cerrno>

namespace vurn {
namespace {

Status notConnected() { return Status::ioError(EBADF, "no database file is open"); }

}  // namespace

Status BlockStore::read(std::int32_t b, RecordBlock& block) const {
    if (file_ == nullptr) return notConnected();
    if (b < 1 || b > last()) return blockOutsideFile(b);
    BlockBytes bytes;
    Status s = file_->readBlock(b, bytes);
    if (s.ok()) block = decodeBlock(bytes);
    return s;
}

Status BlockStore::readRange(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) const {
    if (file_ == nullptr) return notConnected();
    // With last 10 and count 3, first may be 8 at most. A count of 0 passes for first up to last +
    // 1.
    if (first < 1 || count < 0 || first > last() - count + 1) return blockOutsideFile(first + count - 1);
    return file_->readBlocks(first, count, bytes);
}

Status BlockStore::checkPost(std::int32_t b) const {
    if (isPostBlock(b)) return Status::okStatus();
    return b > last() ? blockOutsideFile(b) : blockIsNoPost(b);
}

Status BlockStore::readPost(std::int32_t b, RecordBlock& block) const {
    Status s = checkPost(b);
    return s.ok() ? read(b, block) : s;
}

Status BlockStore::write(std::int32_t b, const RecordBlock& block) const {
    if (file_ == nullptr) return notConnected();
    if (b < 1 || b > last()) return blockOutsideFile(b);
    return file_->writeBlock(b, encodeBlock(block));
}

Status BlockStore::writeRepair(std::int32_t b, const RecordBlock& block) const {
    return readOnly_ ? Status::okStatus() : write(b, block);
}

bool isPostShaped(const RecordBlock& block) { return block.prev() != 0 && !hasFreeBlockShape(block); }

BatchedBlocks::BatchedBlocks(const BlockStore& blocks) : blocks_(blocks) {
    if (blocks_.file() != nullptr) ahead_.emplace(*blocks_.file(), blocks_.header());
}

Status BatchedBlocks::load(std::int32_t b, unsigned char*& bytes) {
    if (b < 1 || b > last()) return blockOutsideFile(b);
    if (!ahead_) return notConnected();
    if (!held(b)) {
        // Gathered changes exist only in the bytes held, so they go to the file before hold may
        // replace those bytes.
        const Status s = flush();
        if (!s.ok()) return s;
    }
    return ahead_->hold(b, bytes);
}

Status BatchedBlocks::read(std::int32_t b, RecordBlock& block) {
    unsigned char* bytes = nullptr;
    Status s = load(b, bytes);
    if (s.ok()) block = decodeBlock(bytes);
    return s;
}

Status BatchedBlocks::readPost(std::int32_t b, RecordBlock& block) {
    Status s = blocks_.checkPost(b);
    return s.ok() ? read(b, block) : s;
}

// With blocks 7 and 8 gathered, 8 again changes nothing, 9 makes the run three long, and 6 or 11
// flushes it and starts a new run.
Status BatchedBlocks::gather(std::int32_t b) {
    if (writtenCount_ > 0 && b >= writtenFirst_ && b < writtenFirst_ + writtenCount_) return Status::okStatus();
    if (writtenCount_ > 0 && b == writtenFirst_ + writtenCount_) {
        ++writtenCount_;
        return Status::okStatus();
    }
    Status s = flush();
    if (!s.ok()) return s;
    writtenFirst_ = b;
    writtenCount_ = 1;
    return s;
}

Status BatchedBlocks::write(std::int32_t b, const RecordBlock& block) {
    if (b < 1 || b > last()) return blockOutsideFile(b);
    unsigned char* bytesHeld = nullptr;
    if (!held(b) || !ahead_->hold(b, bytesHeld).ok()) {
        // A block not held is written directly, after a flush so that earlier changes reach the
        // file before it.
        Status s = flush();
        return s.ok() ? blocks_.write(b, block) : s;
    }
    const BlockBytes bytes = encodeBlock(block);
    std::copy(bytes.begin(), bytes.end(), bytesHeld);
    return gather(b);
}

Status BatchedBlocks::numberPost(std::int32_t b, std::int32_t t, std::int32_t& next) {
    Status s = blocks_.checkPost(b);
    unsigned char* bytes = nullptr;
    if (s.ok()) s = load(b, bytes);
    if (!s.ok()) return s;
    const std::array<std::int32_t, kBlockWordCount> words = decodeWords(bytes);
    // Set before the checks below, so the walk can go on when the post gets no new number.
    next = words[0];
    const bool postShaped = words[1] != 0 && !hasFreeBlockShape(bytes);
    if (words[3] == t || !postShaped || blocks_.readOnly()) return Status::okStatus();
    encodeWord(t, bytes + wordOffset(4));
    return gather(b);
}

Status BatchedBlocks::flush() {
    if (writtenCount_ == 0) return Status::okStatus();
    const std::int32_t count = writtenCount_;
    // Cleared before the write, so a run that fails is reported once and a later flush does not
    // try it again.
    writtenCount_ = 0;
    return ahead_->writeHeld(writtenFirst_, count);
}

Status BatchedBlocks::forget() {
    Status s = flush();
    if (ahead_) ahead_->forget();
    return s;
}

Status readPostAsNumber(const BlockStore& blocks, std::int32_t b, std::int32_t t, RecordBlock& block) {
    Status s = blocks.readPost(b, block);
    if (s.ok() && block.seq() != t && isPostShaped(block)) {
        // On a read-only store the block still carries t, as writeRepair reports success without
        // writing.
        block.seq() = t;
        s = blocks.writeRepair(b, block);
    }
    return s;
}

BlockStore databaseBlocks(OpenDatabase& db) { return BlockStore(db.file.get(), db.header, db.readOnly); }

BlockStore extractBlocks(ExtractDatabase& extract) { return BlockStore(extract.file.get(), extract.bounds, true); }

WalkGuard::WalkGuard(std::int32_t last) : last_(last < 0 ? 0 : last) {}

bool WalkGuard::visit(std::int32_t b) {
    // A number out of range costs no step, but a block seen before does, as steps_ is raised
    // before its page is looked at.
    if (b < 1 || b > last_ || ++steps_ > last_) return false;
    const auto page = static_cast<std::size_t>(b / kPageBlocks);
    // Pages count from block 0: block 5000 is bit 904 of page 1, and a last of 4096 needs two
    // pages.
    if (pages_.empty()) pages_.resize(static_cast<std::size_t>(last_ / kPageBlocks) + 1);
    std::unique_ptr<Page>& seen = pages_[page];
    if (!seen) seen = std::make_unique<Page>();
    const auto bit = static_cast<std::size_t>(b % kPageBlocks);
    if (seen->test(bit)) return false;
    seen->set(bit);
    return true;
}

void WalkGuard::restart() { pages_.clear(); }

Status allocateBlock(OpenDatabase& db, std::int32_t& block, Notices& notices) {
    const BlockStore blocks = databaseBlocks(db);
    const RecordBlock before = db.header;
    const std::int32_t free = db.header.free();
    block = 0;
    if (free > 0) {
        RecordBlock candidate;
        if (blocks.isPostBlock(free)) {
            Status s = blocks.read(free, candidate);
            if (!s.ok()) return s;
        }
        // The block's own link becomes the new front: with free 7 and block 7 linking to 9, 7 is
        // handed out and free becomes 9.
        if (blocks.isPostBlock(free) && hasFreeBlockShape(candidate)) {
            block = free;
            db.header.free() = candidate.nextFree() > 0 ? candidate.nextFree() : 0;
        } else {
            notices.emplace_back(message::kFreeListDropped);
            db.header.free() = 0;
        }
    }
    Status s;
    if (block == 0) {
        // The file grows by the block before the header names it: a full disk refuses the
        // block, and the header's last never names a block the file does not hold. Until the
        // caller writes its content there, the block reads as a free block.
        block = db.header.last() + 1;
        // BlockStore::write refuses a block above last and follows db.header, so last must be
        // raised in memory before the block can be written.
        db.header.last() = block;
        s = blocks.write(block, makeFreeBlock(0));
    }
    if (s.ok()) s = blocks.write(1, db.header);
    if (!s.ok()) {
        db.header = before;
        block = 0;
    }
    return s;
}

Status freeBlocks(OpenDatabase& db, std::int32_t first, std::int32_t owner, RecordBlock& work) {
    const BlockStore blocks = databaseBlocks(db);
    WalkGuard guard(blocks.last());
    std::int32_t b = first;
    while (blocks.isPostBlock(b) && guard.visit(b)) {
        Status s = blocks.read(b, work);
        if (!s.ok()) return s;
        if (hasFreeBlockShape(work)) break;
        // A continuation has its owner in word 1 and 0 in words 2 and 4. A post has a neighbour or
        // the end marker in word 2, so it becomes its own owner.
        if (owner == 0) owner = (work.owner() > 0 && work.prev() == 0 && work.seq() == 0) ? work.owner() : b;
        if (b != owner && work.owner() != owner) break;
        // Taken now because pushFreeBlock overwrites work.
        const std::int32_t next = work.nextContinuation();
        s = pushFreeBlock(db, b, work);
        if (!s.ok()) return s;
        b = next;
    }
    return blocks.write(1, db.header);
}

// The header moves to b only after the write succeeds. Freeing post 7 and then its continuation 12
// leaves 12 at the front, linking to 7.
Status pushFreeBlock(OpenDatabase& db, std::int32_t b, RecordBlock& work) {
    work = makeFreeBlock(db.header.free() > 0 ? db.header.free() : 0);
    Status s = databaseBlocks(db).write(b, work);
    if (s.ok()) db.header.free() = b;
    return s;
}

Status syncDatabase(OpenDatabase& db) { return db.file ? db.file->sync() : notConnected(); }

void startWriteBack(OpenDatabase& db) {
    if (db.file) db.file->startWriteBack();
}

}  // namespace vurn
