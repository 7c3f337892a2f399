// Allocation and release of blocks, the range checks and the bounded walks of the block layer.
#include <gtest/gtest.h>

#include "store/base_io.h"
#include "store/block_io.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;
using test::postText;

class BlockLayer : public test::StoreTest {
protected:
    BlockLayer() { host.formDefinition = test::plainForm(1, 4); }

    std::int32_t allocate() {
        std::int32_t block = 0;
        Notices notices;
        EXPECT_TRUE(allocateBlock(store.database, block, notices).ok());
        allNotices.insert(allNotices.end(), notices.begin(), notices.end());
        return block;
    }
    RecordBlock blockOnDisk(std::int32_t n) { return test::decodeFile(fileBytes()).at(static_cast<std::size_t>(n - 1)); }

    Notices allNotices;
};

TEST_F(BlockLayer, ReleasedChainComesBackLastInFirstOut) {
    // Post 3 whose text goes on in blocks 4 and 5: freed in the order 3, 4, 5.
    StoreFileBuilder file(1);
    file.list(1, {3}, {postText({"A"})});
    file.block(3).lkData() = 4;
    file.continuation(4, 3, 5, "x").continuation(5, 3, 0, "y");
    openFile(file.bytes());
    RecordBlock work;
    ASSERT_TRUE(freeBlocks(store.database, 3, 0, work).ok());
    EXPECT_EQ(store.database.header.free(), 5);
    EXPECT_EQ(blockOnDisk(1).free(), 5);
    EXPECT_EQ(blockOnDisk(5).nextFree(), 4);
    EXPECT_EQ(blockOnDisk(4).nextFree(), 3);
    EXPECT_EQ(blockOnDisk(3).nextFree(), 0);
    EXPECT_TRUE(hasFreeBlockShape(blockOnDisk(3)));

    EXPECT_EQ(allocate(), 5);
    EXPECT_EQ(allocate(), 4);
    EXPECT_EQ(allocate(), 3);
    EXPECT_EQ(allocate(), 6);
    EXPECT_EQ(blockOnDisk(1).last(), 6);
    EXPECT_EQ(blockOnDisk(1).free(), 0);
    EXPECT_TRUE(allNotices.empty());
}

TEST_F(BlockLayer, FreeListThatNamesNoFreeBlockIsDroppedAndTheFileGrows) {
    struct Case {
        const char* damage;
        std::int32_t free;
    };
    const Case cases[] = {
        {"beyond last", 9},
        {"a live post", 3},
        {"a part head", 2},
        {"the header", 1},
        {"a block with words set", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file(1);
        file.list(1, {3}, {postText({"Hansen"})});
        file.continuation(4, 3, 0, "???");  // looks free by its text, but word 1 names its owner
        file.header().free() = c.free;
        openFile(file.bytes());
        allNotices.clear();
        EXPECT_EQ(allocate(), 5);
        EXPECT_EQ(allNotices, Notices{std::string(message::kFreeListDropped)});
        EXPECT_EQ(store.database.header.free(), 0);
        EXPECT_EQ(test::partTexts(fileBytes(), 1), std::vector<std::string>{postText({"Hansen"})});
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(BlockLayer, ReleaseStopsAtLoopsForeignBlocksHeadsAndFreeBlocks) {
    struct Case {
        const char* damage;
        std::int32_t nextOfFive;  // where the second continuation block of post 3 leads
        std::int32_t expectedFree;
    };
    // Post 3 owns continuations 4 and 5; post 6 is another post of the part; 7 is free already.
    const Case cases[] = {
        {"loop back to 4", 4, 5},
        {"into the part head", 2, 5},
        {"into another post", 6, 5},
        {"into a free block", 7, 5},
        {"beyond last", 99, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file(1);
        file.list(1, {3, 6}, {postText({"A"}), postText({"B"})});
        file.block(3).lkData() = 4;
        file.continuation(4, 3, 5, "x").continuation(5, 3, c.nextOfFive, "y");
        file.freeBlock(7, 0);
        file.header().free() = 7;
        openFile(file.bytes());
        RecordBlock work;
        ASSERT_TRUE(freeBlocks(store.database, 4, 3, work).ok());
        EXPECT_EQ(store.database.header.free(), c.expectedFree);
        const RecordBlock six = blockOnDisk(6);
        EXPECT_EQ(six.seq(), 2);
        EXPECT_EQ(blockOnDisk(2).link(), 3);
        EXPECT_EQ(blockOnDisk(7).nextFree(), 0);
        EXPECT_EQ(blockOnDisk(4).nextFree(), 7);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(BlockLayer, FailedHeaderWriteLeavesTheHeaderInMemoryAsItWas) {
    StoreFileBuilder file(1);
    file.freeBlock(3, 0);
    file.header().free() = 3;
    openFile(file.bytes());
    files.plan({.failWrite = 1});
    std::int32_t block = 7;
    Notices notices;
    EXPECT_FALSE(allocateBlock(store.database, block, notices).ok());
    EXPECT_EQ(block, 0);
    EXPECT_EQ(store.database.header.free(), 3);
    EXPECT_EQ(store.database.header.last(), 3);
}

TEST_F(BlockLayer, ReadsAndWritesStayInsideTheFile) {
    host.formDefinition = test::plainForm(2, 4);
    StoreFileBuilder file(2);
    file.list(1, {4}, {postText({"A"})});
    openFile(file.bytes());
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock block;
    EXPECT_EQ(blocks.read(5, block).kind(), Status::Kind::Corruption);
    EXPECT_EQ(blocks.read(0, block).kind(), Status::Kind::Corruption);
    EXPECT_EQ(blocks.read(-3, block).kind(), Status::Kind::Corruption);
    EXPECT_EQ(blocks.readPost(3, block).kind(), Status::Kind::Corruption);
    EXPECT_TRUE(blocks.readPost(4, block).ok());
    EXPECT_EQ(blocks.write(5, block).kind(), Status::Kind::Corruption);
    EXPECT_EQ(fileBytes().size(), 4u * kBlockSize);
}

TEST(WalkGuard, EndsAtTheFirstRepeatAndAfterLastSteps) {
    WalkGuard guard(4);
    EXPECT_TRUE(guard.visit(3));
    EXPECT_TRUE(guard.visit(4));
    EXPECT_FALSE(guard.visit(3));
    EXPECT_FALSE(guard.visit(5));
    guard.restart();
    EXPECT_TRUE(guard.visit(3));
    EXPECT_FALSE(guard.visit(4));  // the fifth step of a walk in a file of 4 blocks
}

TEST(WalkGuard, RepeatsAreFoundInEveryPartOfALargeFile) {
    WalkGuard guard(100000);
    for (std::int32_t b : {1, 4095, 4096, 4097, 8191, 8192, 99999, 100000}) EXPECT_TRUE(guard.visit(b)) << b;
    for (std::int32_t b : {1, 4095, 4096, 4097, 8191, 8192, 99999, 100000}) EXPECT_FALSE(guard.visit(b)) << b;
    EXPECT_FALSE(guard.visit(100001));
    EXPECT_TRUE(guard.visit(50000));
}

// A walk's reads and writes in runs give what single reads and writes give: every read sees the
// walk's own writes, and after flush() the file holds exactly what single writes would have left.
TEST_F(BlockLayer, BatchedReadsAndWritesAgreeWithSingleOnes) {
    constexpr std::int32_t kLast = 700;
    StoreFileBuilder file(1);
    for (std::int32_t b = 3; b <= kLast; ++b) file.block(b).seq() = b;
    openFile(file.bytes());
    std::vector<std::int32_t> model(kLast + 1, 0);
    for (std::int32_t b = 3; b <= kLast; ++b) model[static_cast<std::size_t>(b)] = b;
    BatchedBlocks batch(databaseBlocks(store.database));
    std::uint32_t random = 12345;
    auto next = [&random](std::uint32_t range) {
        random = random * 1103515245u + 12345u;
        return (random >> 8) % range;
    };
    std::int32_t b = 3;
    RecordBlock block;
    for (int step = 0; step < 5000; ++step) {
        // Mostly on to the next block, as a list written in order; now and then a jump.
        b = next(10) == 0 ? 3 + static_cast<std::int32_t>(next(kLast - 2)) : (b < kLast ? b + 1 : 3);
        if (next(3) == 0) {
            block.seq() = step + 1000;
            ASSERT_TRUE(batch.write(b, block).ok());
            model[static_cast<std::size_t>(b)] = step + 1000;
        } else {
            ASSERT_TRUE(batch.read(b, block).ok());
            ASSERT_EQ(block.seq(), model[static_cast<std::size_t>(b)]) << "block " << b << ", step " << step;
        }
    }
    EXPECT_EQ(batch.read(kLast + 1, block).kind(), Status::Kind::Corruption);
    ASSERT_TRUE(batch.flush().ok());
    const std::vector<RecordBlock> onDisk = test::decodeFile(fileBytes());
    ASSERT_EQ(onDisk.size(), static_cast<std::size_t>(kLast));
    for (std::int32_t k = 3; k <= kLast; ++k) EXPECT_EQ(onDisk[static_cast<std::size_t>(k - 1)].seq(), model[static_cast<std::size_t>(k)]);
}

// A walk that numbers its posts in place leaves the file as numbering one block at a time
// does: the seq-# of each post-shaped block that differs from its place is rewritten, every
// other byte stays, and only the blocks that change are written. The list below runs through
// the file in pieces, forward and back, across the ends of the runs read ahead, and ends in
// a block that is not post-shaped (no prev), which keeps its number.
TEST_F(BlockLayer, NumberingPostsInPlaceChangesOnlyTheSeqOfPostsThatDiffer) {
    std::vector<std::int32_t> order;
    for (std::int32_t b = 400; b <= 700; ++b) order.push_back(b);
    for (std::int32_t b = 3; b <= 260; ++b) order.push_back(b);
    for (std::int32_t b = 399; b >= 300; b -= 3) order.push_back(b);
    StoreFileBuilder file(1);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < order.size(); ++k) texts.push_back(postText({"P" + std::to_string(k)}));
    file.list(1, order, texts);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Every fifth post already has its number; the others are off by one or by far.
        RecordBlock& post = file.block(order[k]);
        const auto place = static_cast<std::int32_t>(k + 1);
        post.seq() = k % 5 == 0 ? place : (k % 2 == 0 ? place + 1 : place + 1000);
    }
    file.block(order.back()).prev() = 0;
    openFile(file.bytes());
    std::vector<RecordBlock> expected = test::decodeFile(fileBytes());
    int changed = 0;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        RecordBlock& post = expected.at(static_cast<std::size_t>(order[k] - 1));
        if (post.seq() == static_cast<std::int32_t>(k + 1)) continue;
        post.seq() = static_cast<std::int32_t>(k + 1);
        ++changed;
    }

    files.plan({});
    BatchedBlocks batch(databaseBlocks(store.database));
    WalkGuard guard(batch.last());
    std::int32_t t = 0;
    std::int32_t next = order.front();
    for (std::int32_t b = next; batch.isPostBlock(b) && guard.visit(b); b = next) {
        ASSERT_TRUE(batch.numberPost(b, ++t, next).ok()) << b;
    }
    ASSERT_TRUE(batch.flush().ok());
    EXPECT_EQ(t, static_cast<std::int32_t>(order.size()));
    EXPECT_EQ(files.writeCount(), changed) << "one write for each block that changes";
    const std::vector<RecordBlock> onDisk = test::decodeFile(fileBytes());
    ASSERT_EQ(onDisk.size(), expected.size());
    for (std::size_t k = 0; k < onDisk.size(); ++k) {
        EXPECT_EQ(onDisk[k].words, expected[k].words) << "block " << k + 1;
        EXPECT_EQ(onDisk[k].textView(), expected[k].textView()) << "block " << k + 1;
    }
}

// A file shorter than its header says (cut short while open: the open itself takes the
// size's word): the blocks it holds read as single reads read them, though a run read ahead
// would pass its end.
TEST_F(BlockLayer, BatchedReadsOfAFileCutShortReadEveryBlockItHolds) {
    StoreFileBuilder file(1);
    for (std::int32_t b = 3; b <= 12; ++b) file.block(b).seq() = b;
    openFile(file.bytes());
    store.database.header.last() = 20;
    BatchedBlocks batch(databaseBlocks(store.database));
    RecordBlock block;
    for (std::int32_t b = 3; b <= 12; ++b) {
        ASSERT_TRUE(batch.read(b, block).ok()) << b;
        EXPECT_EQ(block.seq(), b);
    }
    EXPECT_EQ(batch.read(13, block).ioStatus(), kEndOfFileStatus);
}

TEST(PosixBlockFile, ARunOfBlocksIsWrittenAndReadInOneCallAndTheFileGrows) {
    test::TempFolder folder;
    const std::string path = test::programPath(folder / "f.vdb");
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(posixFileSystem().open(path, OpenMode::Replace, file).ok());
    std::vector<unsigned char> run(3 * kBlockSize);
    for (std::size_t k = 0; k < run.size(); ++k) run[k] = static_cast<unsigned char>(k / kBlockSize + 'a');
    ASSERT_TRUE(file->writeBlocks(2, 3, run).ok());
    std::int64_t size = 0;
    ASSERT_TRUE(file->size(size).ok());
    EXPECT_EQ(size, 4 * kBlockSize);
    std::vector<unsigned char> back;
    ASSERT_TRUE(file->readBlocks(2, 3, back).ok());
    EXPECT_EQ(back, run);
    EXPECT_FALSE(file->writeBlocks(0, 1, run).ok());
    EXPECT_FALSE(file->writeBlocks(1, 4, run).ok()) << "more blocks than the bytes hold";
    EXPECT_EQ(file->readBlocks(4, 2, back).ioStatus(), kEndOfFileStatus);
    ASSERT_TRUE(file->close().ok());
}

}  // namespace
}  // namespace vurn
