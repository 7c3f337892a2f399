#pragma once
// Block access with range checks, bounded walks, and the allocation and release of blocks.
//
// No number read from a file is used before it is checked here: a link must name a block of
// the file (1..last), a post link a block after the part heads (nParts+1 < b <= last). Every
// walk of links read from a file goes through a WalkGuard, which ends it after `last` steps or
// at the first block seen twice.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/status.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "store/read_ahead.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// One database file as the reads and writes see it: its blocks, the bounds its header gives
// (the header is followed as it changes), and whether repairs may be written.
class BlockStore {
public:
    BlockStore(BlockFile* file, const RecordBlock& header, bool readOnly)
        : file_(file), header_(&header), readOnly_(readOnly) {}

    std::int32_t nParts() const { return header_->nParts(); }
    std::int32_t last() const { return header_->last(); }
    // The file (none when no database is open) and the header whose bounds it is read within.
    BlockFile* file() const { return file_; }
    const RecordBlock& header() const { return *header_; }
    bool isPostBlock(std::int32_t b) const { return b > nParts() + 1 && b <= last(); }
    bool readOnly() const { return readOnly_; }

    // Ok when b may hold a post or a continuation, else the damage it is.
    Status checkPost(std::int32_t b) const;
    // Any block 1..last.
    Status read(std::int32_t b, RecordBlock& block) const;
    // A block that may hold a post or a continuation: nParts+1 < b <= last.
    Status readPost(std::int32_t b, RecordBlock& block) const;
    // Blocks first..first+count-1, all within 1..last, as bytes (count*512).
    Status readRange(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) const;
    // Whether readRange may be called from several threads at once (BlockFile::allowsParallelReads).
    bool allowsParallelReads() const { return file_ != nullptr && file_->allowsParallelReads(); }
    // Any block 1..last.
    Status write(std::int32_t b, const RecordBlock& block) const;
    // A repair found while reading: written, except on a file open for reading only, where it
    // stays in memory.
    Status writeRepair(std::int32_t b, const RecordBlock& block) const;

private:
    BlockFile* file_;
    const RecordBlock* header_;
    bool readOnly_;
};

// True when the block has the shape of a post's first block: it is no free block, and its prev
// is set (the first post of a part holds the part's end marker there). A continuation block
// (word 2 always 0) and a free block are not, so a walk that strays into one never rewrites it.
bool isPostShaped(const RecordBlock& block);

// The blocks of one walk along a part's list, read and written in runs: a list written in order
// lies in adjacent blocks, so the reads go through a ReadAheadBlockFile (one block after a jump,
// twice as many each time the walk goes on into the next block, at most its kMaxRun), and
// writes to adjacent blocks are gathered and written in one call. A write changes the blocks
// held there in place, and the run of adjacent blocks written goes out from there: before any
// read of a block outside the run held, when the next write is not next to it, and at flush(),
// which the walk calls before it returns (and before any sync or other access to the file):
// nothing is cached beyond the walk. A write to a block not held goes out at once, alone.
//
//   BatchedBlocks batch(databaseBlocks(db));
//   for (b = first; s.ok() && batch.isPostBlock(b) && guard.visit(b); b = next)
//       s = batch.numberPost(b, ++t, next);
//   Status written = batch.flush();
class BatchedBlocks {
public:
    explicit BatchedBlocks(const BlockStore& blocks);
    BatchedBlocks(const BatchedBlocks&) = delete;
    BatchedBlocks& operator=(const BatchedBlocks&) = delete;

    std::int32_t last() const { return blocks_.last(); }
    bool isPostBlock(std::int32_t b) const { return blocks_.isPostBlock(b); }
    // As BlockStore's, with what this walk wrote and has not flushed yet.
    Status read(std::int32_t b, RecordBlock& block);
    Status readPost(std::int32_t b, RecordBlock& block);
    Status write(std::int32_t b, const RecordBlock& block);
    // readPostAsNumber for post b, on the bytes read ahead: only its seq-# is touched, and only
    // when it differs from t and the block is post-shaped. next is the post's next link.
    Status numberPost(std::int32_t b, std::int32_t t, std::int32_t& next);
    // Writes what was gathered.
    Status flush();
    // Flushes and forgets what was read ahead, for a walk that let another routine change the
    // file meanwhile.
    Status forget();

private:
    bool held(std::int32_t b) const { return ahead_ && ahead_->held(b); }
    // Makes block b one of the blocks held, and gives its bytes there.
    Status load(std::int32_t b, unsigned char*& bytes);
    // Block b (held) was changed there: it joins the run to be written.
    Status gather(std::int32_t b);

    BlockStore blocks_;
    std::optional<ReadAheadBlockFile> ahead_;  // over blocks_'s file; none when no file is open
    std::int32_t writtenFirst_ = 0;            // the held blocks written and not flushed yet
    std::int32_t writtenCount_ = 0;
};

// Reads post b into block as the t-th post of its part and rewrites its seq-# when it differs
// (as a repair: in memory only on a file open for reading only). A block that is not
// post-shaped is read but never rewritten. A walk along a whole list numbers its posts with
// BatchedBlocks::numberPost instead.
Status readPostAsNumber(const BlockStore& blocks, std::int32_t b, std::int32_t t, RecordBlock& block);

BlockStore databaseBlocks(OpenDatabase& db);
BlockStore extractBlocks(ExtractDatabase& extract);

// Bounds a walk along links read from a file: at most `last` steps, and never a block twice.
//
//   WalkGuard guard(blocks.last());
//   while (blocks.isPostBlock(b)) { if (!guard.visit(b)) return chainLoops(b); ... }
//
// It costs what the walk visits: the blocks seen are kept in pages of kPageBlocks blocks, each
// taken when the walk first reaches it, so a walk of three posts in a file of 100,000 blocks
// takes one page of 512 bytes, not a bitmap of the whole file.
class WalkGuard {
public:
    explicit WalkGuard(std::int32_t last);
    // True when b may be visited: not seen since the last restart and the step bound not met.
    bool visit(std::int32_t b);
    // Forgets the blocks seen, for a walk that starts over from its head; the step bound stays.
    void restart();

private:
    static constexpr std::int32_t kPageBlocks = 4096;
    using Page = std::bitset<kPageBlocks>;

    std::int32_t last_;
    std::int64_t steps_ = 0;
    std::vector<std::unique_ptr<Page>> pages_;  // page k holds blocks k*kPageBlocks..; none until reached
};

// Takes a block for new content and writes the header to block 1 at once: the front of the
// free list when it is a sound free block of this file, otherwise last+1. A free list that
// points outside the file or at a block in use is dropped (free := 0) with a notice. A block
// from last+1 is written (as a free block) before the header that names it, so a disk that is
// full leaves last as it was. When the block or the header cannot be written, the header in
// memory is left as it was.
Status allocateBlock(OpenDatabase& db, std::int32_t& block, Notices& notices);

// Puts blocks on the free list (last in, first out) and then writes the header, also when
// nothing was freed: first, then every block after it through word 3. owner names the post the
// blocks belong to; 0 takes it from the first block (a continuation's owner, else the block
// itself). Only blocks after the part heads and within last, owned by that post and not free
// already are freed; the walk ends at any other block.
Status freeBlocks(OpenDatabase& db, std::int32_t first, std::int32_t owner, RecordBlock& work);

// Writes block b as a free block at the front of the free list (the header in memory only).
Status pushFreeBlock(OpenDatabase& db, std::int32_t b, RecordBlock& work);

// Makes every write so far durable.
Status syncDatabase(OpenDatabase& db);

// Starts writing every write so far to the disk, without waiting (BlockFile::startWriteBack).
void startWriteBack(OpenDatabase& db);

}  // namespace vurn
