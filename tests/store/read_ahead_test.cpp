// Reads in runs of blocks: a pass along a list written in order takes a few reads of the file,
// sees what it wrote at once, and fails where single reads fail.
#include <gtest/gtest.h>

#include <atomic>

#include "core/io_status.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/pieces_ahead.h"
#include "store/read_ahead.h"
#include "store/read_record.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;

class ReadAhead : public test::StoreTest {
protected:
    // One part; block b (3..last) holds b as its seq-#.
    void openNumberedBlocks(std::int32_t last) {
        StoreFileBuilder file(1);
        for (std::int32_t b = 3; b <= last; ++b) file.block(b).seq() = b;
        openFile(file.bytes());
    }
    std::int32_t seqOnDisk(std::int32_t b) { return test::decodeFile(fileBytes()).at(static_cast<std::size_t>(b - 1)).seq(); }
};

// Mostly on to the next block, now and then a step aside or a jump, now and then a write: every
// read gives what the file holds, a write is in the file before the call returns, and a pass
// straight through 698 blocks takes ten reads of the file.
TEST_F(ReadAhead, ReadsGiveWhatTheFileHoldsAndWritesGoThroughAtOnce) {
    constexpr std::int32_t kLast = 700;
    openNumberedBlocks(kLast);
    std::vector<std::int32_t> model(kLast + 1, 0);
    for (std::int32_t b = 3; b <= kLast; ++b) model[static_cast<std::size_t>(b)] = b;
    ReadAheadBlockFile ahead(*store.database.file, store.database.header);
    const BlockStore blocks(&ahead, store.database.header, false);
    std::uint32_t random = 4711;
    auto next = [&random](std::uint32_t range) {
        random = random * 1103515245u + 12345u;
        return (random >> 8) % range;
    };
    std::int32_t b = 3;
    RecordBlock block;
    for (int step = 0; step < 5000; ++step) {
        const std::uint32_t kind = next(20);
        const std::int32_t anywhere = 3 + static_cast<std::int32_t>(next(kLast - 2));
        if (kind == 0) {
            b = anywhere;  // a jump: the walk goes on from there
        } else if (kind == 1) {
            ASSERT_TRUE(blocks.read(anywhere, block).ok());  // a step aside, and back
            ASSERT_EQ(block.seq(), model[static_cast<std::size_t>(anywhere)]);
        } else {
            b = b < kLast ? b + 1 : 3;
        }
        if (next(4) == 0) {
            block.seq() = step + 1000;
            ASSERT_TRUE(blocks.write(b, block).ok());
            model[static_cast<std::size_t>(b)] = step + 1000;
            ASSERT_EQ(seqOnDisk(b), step + 1000) << "written at once";
        } else {
            ASSERT_TRUE(blocks.read(b, block).ok());
            ASSERT_EQ(block.seq(), model[static_cast<std::size_t>(b)]) << "block " << b << ", step " << step;
        }
    }

    // The calls that reach the file, a run of blocks being one.
    class CountedReads : public RunForwardingBlockFile {
    public:
        using RunForwardingBlockFile::RunForwardingBlockFile;
        Status readBlock(std::int32_t n, BlockBytes& b) override {
            ++calls;
            return RunForwardingBlockFile::readBlock(n, b);
        }
        Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override {
            ++calls;
            return RunForwardingBlockFile::readBlocks(first, count, bytes);
        }
        int calls = 0;
    };
    std::unique_ptr<BlockFile> reader;
    ASSERT_TRUE(files.open(dataPath(), OpenMode::ReadOnly, reader).ok());
    CountedReads counted(std::move(reader));
    ReadAheadBlockFile pass(counted, store.database.header);
    const BlockStore passBlocks(&pass, store.database.header, true);
    for (std::int32_t k = 3; k <= kLast; ++k) {
        ASSERT_TRUE(passBlocks.read(k, block).ok());
        ASSERT_EQ(block.seq(), model[static_cast<std::size_t>(k)]);
        if (k % 50 == 0) {
            ASSERT_TRUE(passBlocks.read(3, block).ok()) << "a step aside keeps the run";
        }
    }
    // Block 3 alone, then runs of 2, 4, ..., 256 from block 4 on, the last one cut at block 700;
    // and the steps aside, one read each.
    EXPECT_EQ(counted.calls, 10 + 14);
}

// A file shorter than its header says: a run that would pass its end is not read, the blocks
// the file holds read as single reads read them, and the first block past the end fails as a
// single read fails.
TEST_F(ReadAhead, AFileCutShortReadsEveryBlockItHolds) {
    openNumberedBlocks(12);
    store.database.header.last() = 20;
    ReadAheadBlockFile ahead(*store.database.file, store.database.header);
    const BlockStore blocks(&ahead, store.database.header, true);
    RecordBlock block;
    for (std::int32_t b = 3; b <= 12; ++b) {
        ASSERT_TRUE(blocks.read(b, block).ok()) << b;
        EXPECT_EQ(block.seq(), b);
    }
    EXPECT_EQ(blocks.read(13, block).ioStatus(), kEndOfFileStatus);
}

// A block that cannot be read fails its own read only, wherever it lies in a run.
TEST_F(ReadAhead, ABadBlockFailsItsOwnReadOnly) {
    class BadBlockNine : public ForwardingBlockFile {
    public:
        using ForwardingBlockFile::ForwardingBlockFile;
        Status readBlock(std::int32_t n, BlockBytes& b) override {
            return n == 9 ? Status::ioError(5, "bad sector") : ForwardingBlockFile::readBlock(n, b);
        }
    };
    openNumberedBlocks(40);
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(files.open(dataPath(), OpenMode::ReadOnly, file).ok());
    BadBlockNine bad(std::move(file));
    ReadAheadBlockFile ahead(bad, store.database.header);
    const BlockStore blocks(&ahead, store.database.header, true);
    RecordBlock block;
    for (std::int32_t b = 3; b <= 40; ++b) {
        const Status s = blocks.read(b, block);
        if (b == 9) {
            EXPECT_EQ(s.ioStatus(), 5);
        } else {
            ASSERT_TRUE(s.ok()) << b;
            EXPECT_EQ(block.seq(), b);
        }
    }
}

// A pass that changes blocks in place: a block out of the way is held alone, the next one
// starts a run; what it changed reaches the file only when it writes that stretch, and a write
// that fails drops the run, so that the next read comes from the file again.
TEST_F(ReadAhead, HeldBlocksReachTheFileWhenWrittenAndAFailedWriteDropsTheRun) {
    openNumberedBlocks(40);
    ReadAheadBlockFile ahead(*store.database.file, store.database.header);
    const auto renumber = [&ahead](std::int32_t b, std::int32_t seq) {
        unsigned char* bytes = nullptr;
        ASSERT_TRUE(ahead.hold(b, bytes).ok());
        RecordBlock block = decodeBlock(bytes);
        block.seq() = seq;
        const BlockBytes encoded = encodeBlock(block);
        std::copy(encoded.begin(), encoded.end(), bytes);
    };
    renumber(10, 110);
    EXPECT_TRUE(ahead.held(10));
    renumber(11, 111);
    EXPECT_TRUE(ahead.held(12)) << "the block after one held alone starts a run of two";
    EXPECT_FALSE(ahead.held(10));
    EXPECT_EQ(seqOnDisk(11), 11) << "changed in place only";
    ASSERT_TRUE(ahead.writeHeld(11, 1).ok());
    EXPECT_EQ(seqOnDisk(11), 111);
    EXPECT_EQ(seqOnDisk(10), 10) << "dropped with its run, never written";
    EXPECT_EQ(ahead.writeHeld(20, 1).kind(), Status::Kind::InvalidArgument);

    renumber(12, 112);
    files.plan({.failWrite = 1});
    EXPECT_FALSE(ahead.writeHeld(12, 1).ok());
    EXPECT_FALSE(ahead.held(12));
    BlockBytes bytes{};
    ASSERT_TRUE(ahead.readBlock(12, bytes).ok());
    EXPECT_EQ(decodeBlock(bytes).seq(), 12);
}

// The posts of a part read one after the other in runs: the same values and numbers as
// READ_DATA gives them one by one, the misnumbered posts renumbered in the file on the way.
TEST_F(ReadAhead, ReadingInOrderGivesWhatReadDataGivesAndRenumbers) {
    StoreFileBuilder file(3);
    std::vector<std::int32_t> posts;
    std::vector<std::string> texts;
    for (int k = 1; k <= 300; ++k) {
        posts.push_back(k < 150 ? 4 + k : 600 - k);  // in order, then backwards through the file
        texts.push_back(test::postText({"Post " + decimal(k)}));
    }
    file.list(1, posts, texts);
    for (int k : {40, 41, 200}) file.block(posts[static_cast<std::size_t>(k - 1)]).seq() = k + 7;
    openFile(file.bytes());
    ReadingInOrder reads(store);
    for (std::int32_t s = 1; s <= 300; ++s) {
        bool quiet = false;
        ASSERT_TRUE(reads.readData(1, s, quiet).ok()) << s;
        EXPECT_EQ(trimRight(store.values.current.at(1)), "Post " + decimal(s));
        EXPECT_EQ(store.cursors.at(1).seq, s);
        EXPECT_EQ(store.cursors.at(1).currentPost, posts[static_cast<std::size_t>(s - 1)]);
    }
    for (int k : {40, 41, 200}) EXPECT_EQ(seqOnDisk(posts[static_cast<std::size_t>(k - 1)]), k);
}

// Pieces read by reading threads ahead of the pass: the pass gets every piece in its order,
// whatever the threads and the depth; a failed read is met at its own piece, after every piece
// before it; a pass that stops early ends the reading without waiting for the rest.
TEST(PiecesAhead, ThePassTakesEveryPieceInOrderAndMeetsAFailureAtItsPiece) {
    struct Case {
        unsigned threads;
        unsigned depth;
        std::int32_t failing;  // -1: none
    };
    for (const Case c : {Case{1, 2, -1}, Case{3, 2, -1}, Case{1, 16, -1}, Case{3, 2, 40}, Case{1, 16, 40}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, depth " << c.depth << ", failing " << c.failing);
        constexpr std::int32_t kPieces = 100;
        PiecesAhead<std::vector<std::int32_t>> ahead(
            kPieces, c.threads,
            [&c](std::int32_t k, std::vector<unsigned char>&, std::vector<std::int32_t>& piece) {
                if (k == c.failing) return Status::ioError(5, "read failed");
                piece.assign(3, k);
                return Status::okStatus();
            },
            c.depth);
        std::int32_t k = 0;
        for (; k < kPieces; ++k) {
            const std::vector<std::int32_t>* piece = nullptr;
            const Status s = ahead.wait(k, piece);
            if (!s.ok()) break;
            ASSERT_EQ(*piece, std::vector<std::int32_t>(3, k));
            ahead.release(k);
        }
        EXPECT_EQ(k, c.failing < 0 ? kPieces : c.failing);
    }

    std::atomic<int> reads = 0;
    {
        PiecesAhead<int> ahead(1'000'000, 2, [&reads](std::int32_t k, std::vector<unsigned char>&, int& piece) {
            ++reads;
            piece = k;
            return Status::okStatus();
        });
        const int* piece = nullptr;
        ASSERT_TRUE(ahead.wait(0, piece).ok());
        EXPECT_EQ(*piece, 0);
    }
    EXPECT_LE(reads.load(), 4);  // no more than the slots ahead were read
}

}  // namespace
}  // namespace vurn
