// A database built under a passing name: syncs wait for the close, and with a number of blocks to
// hold, writes wait too (up to that many), read back from memory until they go out.
#include <gtest/gtest.h>

#include "store/memory_block_file.h"
#include "store/sync_at_close.h"

namespace vurn::test {
namespace {

constexpr const char* kPath = "/data/K1234.import.vdb";

BlockBytes filled(unsigned char value) {
    BlockBytes bytes;
    bytes.fill(value);
    return bytes;
}

// Block n of the file as a reader of the file sees it now ('\0' when the file is shorter).
unsigned char onFile(const MemoryFileSystem& files, std::int32_t n) {
    const std::string bytes = files.fileBytes(kPath);
    const std::size_t at = static_cast<std::size_t>(n - 1) * kBlockSize;
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

TEST(SyncAtClose, HeldWritesAreReadBackAndReachTheFileAtTheBoundAndAtTheClose) {
    MemoryFileSystem files;
    SyncAtCloseFileSystem building(files, 3);
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(building.open(kPath, OpenMode::Replace, file).ok());
    ASSERT_TRUE(file->writeBlock(1, filled('a')).ok());
    ASSERT_TRUE(file->writeBlock(2, filled('b')).ok());
    ASSERT_TRUE(file->writeBlock(1, filled('A')).ok());  // the held block itself is written again
    EXPECT_EQ(files.fileBytes(kPath), "");
    BlockBytes read;
    ASSERT_TRUE(file->readBlock(1, read).ok());
    EXPECT_EQ(read, filled('A'));
    std::int64_t size = 0;
    ASSERT_TRUE(file->size(size).ok());
    EXPECT_EQ(size, 2 * kBlockSize);
    ASSERT_TRUE(file->sync().ok());
    EXPECT_EQ(files.fileBytes(kPath), "");

    ASSERT_TRUE(file->writeBlock(5, filled('e')).ok());  // the third block held: all go out
    EXPECT_EQ(onFile(files, 1), 'A');
    EXPECT_EQ(onFile(files, 2), 'b');
    EXPECT_EQ(onFile(files, 5), 'e');
    EXPECT_EQ(files.pendingWrites(kPath), 3u);  // written, not yet durable

    ASSERT_TRUE(file->writeBlock(2, filled('B')).ok());
    std::vector<unsigned char> run;
    ASSERT_TRUE(file->readBlocks(1, 2, run).ok());  // a run read from the file holds the last write
    EXPECT_EQ(run[kBlockSize], 'B');
    ASSERT_TRUE(file->writeBlock(3, filled('c')).ok());
    ASSERT_TRUE(file->close().ok());
    EXPECT_EQ(onFile(files, 3), 'c');
    EXPECT_EQ(files.pendingWrites(kPath), 0u);  // the close made every write durable
    files.crash();
    EXPECT_EQ(onFile(files, 3), 'c');
}

// A write that fails shows where the held blocks go out: at the write that fills the bound, or
// at the close, which then reports it and syncs nothing.
TEST(SyncAtClose, AHeldWriteThatFailsShowsWhereTheBlocksGoOut) {
    for (const bool atTheClose : {false, true}) {
        MemoryFileSystem files;
        SyncAtCloseFileSystem building(files, 2);
        std::unique_ptr<BlockFile> file;
        ASSERT_TRUE(building.open(kPath, OpenMode::Replace, file).ok());
        files.plan({.failWrite = 1});
        ASSERT_TRUE(file->writeBlock(1, filled('a')).ok());
        if (atTheClose) {
            EXPECT_FALSE(file->close().ok());
            EXPECT_EQ(files.fileBytes(kPath), "");
        } else {
            EXPECT_FALSE(file->writeBlock(2, filled('b')).ok());
            EXPECT_TRUE(file->close().ok());
        }
    }
}

}  // namespace
}  // namespace vurn::test
