#pragma once
// ReadAheadBlockFile: a file whose blocks are read in runs where the reads go on block after
// block. A list written in order lies in adjacent blocks, so a pass along it (the export of a
// part, the source of an extract) then takes a few hundred reads of the file instead of one for
// every block.
//
// A read of a block outside the run held is read alone, unless it goes on from there: the block
// right after the run, or the block right after the last one read alone. That one starts a run
// of two blocks, and each run that goes on from the one before takes twice as many (at most
// kMaxRun), never past the bounds' last block. So a walk that steps aside for one block (a
// post's parent, a continuation) keeps its run, and reads scattered over the file cost what
// they cost without it.
//
// Nothing is cached beyond the pass: writes go to the file at once (the run held takes them
// too, so that it never differs from the file), and the run is dropped by forget() and with the
// object. While it lives, the file must be written through it alone.
//
// A pass that changes blocks in place (BatchedBlocks, store/block_io.h) holds them instead of
// reading copies: hold() reads as readBlock does, but a block out of the way is held as a run
// of one, and writeHeld() writes a stretch of the run as it was changed there. Such a pass lets
// the run differ from the file until it writes it, and writes what it changed before it holds
// a block outside the run.
//
//   ReadAheadBlockFile ahead(*db.file, db.header);
//   const BlockStore blocks(&ahead, db.header, db.readOnly);
//   for (b = head.link(); blocks.isPostBlock(b) && guard.visit(b); b = post.next())
//       s = blocks.readPost(b, post);   // blocks 5, 6..7, 8..11, 12..19, ... in five reads
#include <cstdint>
#include <span>
#include <vector>

#include "core/status.h"
#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn {

class ReadAheadBlockFile : public BlockFile {
public:
    static constexpr std::int32_t kMaxRun = 256;

    // inner and bounds (whose last() bounds the runs) outlive this object.
    ReadAheadBlockFile(BlockFile& inner, const RecordBlock& bounds) : inner_(inner), bounds_(bounds) {}

    Status readBlock(std::int32_t n, BlockBytes& bytes) override;
    Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override;
    Status writeBlock(std::int32_t n, const BlockBytes& bytes) override;
    Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override;
    Status size(std::int64_t& bytes) override { return inner_.size(bytes); }
    Status sync() override { return inner_.sync(); }
    void startWriteBack() override { inner_.startWriteBack(); }
    Status close() override;
    Status identity(FileIdentity& id) override { return inner_.identity(id); }

    // Drops the run held, for a pass that let another routine at the file meanwhile.
    void forget();

    // Whether block n lies in the run held.
    bool held(std::int32_t n) const { return n >= first_ && n < first_ + count_; }
    // Block n's bytes in the run held, to be read and changed in place; they stay valid until
    // the next hold of a block outside the run, or forget().
    Status hold(std::int32_t n, unsigned char*& bytes);
    // Blocks first..first+count-1 of the run held, as changed in place, written in one call.
    Status writeHeld(std::int32_t first, std::int32_t count);

private:
    // The run that block n begins read and held, when the reads go on there (the block right
    // after the run, or right after the last block read alone); false when n is to be read alone.
    bool readRunFrom(std::int32_t n);
    // The written bytes of blocks first..first+count-1 into the run held, where it holds them.
    void followWrite(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes);

    BlockFile& inner_;
    const RecordBlock& bounds_;
    std::vector<unsigned char> run_;  // blocks first_.. as the file holds them, or as a pass changed
                                      // them in place (hold) until it writes them (writeHeld)
    std::int32_t first_ = 0;
    std::int32_t count_ = 0;
    std::int32_t lastAlone_ = 0;      // the last block read alone
};

}  // namespace vurn
