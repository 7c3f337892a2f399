// The reading stage of the whole-file check on files of a few pieces (2048 blocks each): read by
// the check's own thread (as every file of up to kPiecesReadByTheCheck pieces is) and by reading
// threads (as a larger one is), it gives the same tables entry for entry, with the runs of posts
// joined the same way, the same text of block 2, and the same failure when a block in the middle
// cannot be read. On the disk's file the reading threads read side by side; on the in-memory
// file, which allows no reads from several threads at once, one reading thread reads them in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "store/block_file.h"
#include "store/data_check_tables.h"
#include "store/store_fixture.h"
#include "support/bad_sector.h"
#include "support/temp_folder.h"

namespace vurn::whole_file_check {
namespace {

using test::postText;
using test::StoreFileBuilder;

// 8,000 posts: a file of four pieces, the last one begun; with a post at the end of the fourth
// piece whose continuation reaches into a fifth.
constexpr std::int32_t kPosts = 8000;
constexpr std::int32_t kBlocksPerPiece = 2048;

// A file after a long day of inserts and deletes, with links that a fault left wrong: part 1's
// posts lie scattered over the file, every 997th one deleted (its block on the free list), two
// inserted in the middle of the list from blocks at the end of the file, and a long post whose
// continuation blocks lie across the fourth and fifth pieces, blank blocks
// before it that nothing names; one next leaves the file, one names a post
// of an earlier piece, one prev is cut.
std::string aDayOfEditsWithDamagedLinks() {
    StoreFileBuilder f(2);
    std::vector<std::int32_t> posts;
    std::vector<std::string> texts;
    std::vector<std::int32_t> deleted;
    for (std::int32_t k = 0; k < kPosts; ++k) {
        const std::int32_t b = 4 + static_cast<std::int32_t>(k * 37LL % kPosts);
        if (k % 997 == 500) {
            deleted.push_back(b);
            continue;
        }
        posts.push_back(b);
        texts.push_back(postText({"P" + std::to_string(k + 1), "v", "w"}));
    }
    posts.insert(posts.begin() + 3000, {kPosts + 4, kPosts + 5});
    texts.insert(texts.begin() + 3000, {postText({"Ny 1"}), postText({"Ny 2"})});
    const std::int32_t longPost = 4 * kBlocksPerPiece - 1;  // its continuations: 8192, 8193
    const std::string longText = postText({std::string(1400, 'k'), "v", "w"});
    posts.push_back(kPosts + 6);
    texts.push_back(postText({"sidst"}));
    f.list(1, posts, texts);
    f.list(2, {kPosts + 7, kPosts + 8, longPost}, {postText({"Q1"}), postText({"Q2"}), longText});
    f.block(longPost).lkData() = longPost + 1;
    f.continuation(longPost + 1, longPost, longPost + 2, longText.substr(488, 488));
    f.continuation(longPost + 2, longPost, 0, longText.substr(976));
    for (std::size_t k = 0; k < deleted.size(); ++k) {
        f.freeBlock(deleted[k], k + 1 < deleted.size() ? deleted[k + 1] : 0);
    }
    f.header().free() = deleted.front();
    f.block(posts[1000]).next() = 999999;
    f.block(posts[6000]).next() = posts[10];
    f.block(posts[4000]).prev() = 0;
    return f.bytes();
}

// What readTables made of a file.
struct ReadTables {
    Status status;
    std::vector<BlockEntry> entries;
    std::string partOneHeadText;
};

// readTables on the file at `path`, as the check calls it on a file it has opened: the header
// read, its last set to the file's whole blocks.
ReadTables readTablesOf(BlockFileSystem& files, const std::string& path, std::int32_t piecesReadByTheCheck) {
    ReadTables read;
    std::unique_ptr<BlockFile> file;
    EXPECT_TRUE(files.open(path, OpenMode::ReadOnly, file).ok());
    if (!file) return read;
    BlockBytes headerBytes;
    std::int64_t size = 0;
    EXPECT_TRUE(file->readBlock(1, headerBytes).ok());
    EXPECT_TRUE(file->size(size).ok());
    RecordBlock header = decodeBlock(headerBytes);
    header.last() = static_cast<std::int32_t>(size / kBlockSize);
    const BlockStore blocks(file.get(), header, true);
    const FormDefinition form = test::plainForm(2, 3);
    CheckRun r(form, false, "", header.nParts(), header.last());
    read.status = readTables(blocks, r, read.partOneHeadText, piecesReadByTheCheck);
    read.entries.assign(r.blocks.begin(), r.blocks.end());
    EXPECT_TRUE(file->close().ok());
    return read;
}

// The first block whose entries differ, with both entries' fields, or "" when the tables are
// the same entry for entry (an entry has no padding: its bytes are its fields).
std::string firstDifference(const std::vector<BlockEntry>& own, const std::vector<BlockEntry>& threads) {
    if (own.size() != threads.size()) {
        return "tables of " + std::to_string(own.size()) + " and " + std::to_string(threads.size()) + " entries";
    }
    const auto fields = [](const BlockEntry& e) {
        std::string text;
        for (std::int32_t word : e.words) text += std::to_string(word) + " ";
        return text + "owner " + std::to_string(e.owner) + " byEnd " + std::to_string(e.partByEnd) + " ofRun " +
               std::to_string(e.partOfRun) + " parent " + std::to_string(e.runParent) + " index " +
               std::to_string(e.runIndex) + " values " + std::to_string(e.valueCount) + " ends " +
               std::to_string(e.textEnds) + " flags " + std::to_string(e.flags);
    };
    for (std::size_t b = 0; b < own.size(); ++b) {
        if (std::memcmp(&own[b], &threads[b], sizeof(BlockEntry)) != 0) {
            return "block " + std::to_string(b) + ": " + fields(own[b]) + " / " + fields(threads[b]);
        }
    }
    return "";
}

struct FileCase {
    const char* name;
    std::function<std::string()> bytes;
};

const std::vector<FileCase>& fileCases() {
    static const std::vector<FileCase> cases = {
        {"posts scattered over the file", [] { return test::largeFileOfScatteredPosts(kPosts).bytes(); }},
        {"a day of edits with damaged links", aDayOfEditsWithDamagedLinks},
    };
    return cases;
}

void expectTheSameTablesBothWays(BlockFileSystem& files, const std::string& path, const std::string& bytes) {
    const ReadTables own = readTablesOf(files, path, kPiecesReadByTheCheck);
    const ReadTables threads = readTablesOf(files, path, 0);
    ASSERT_TRUE(own.status.ok()) << own.status.message();
    ASSERT_TRUE(threads.status.ok()) << threads.status.message();
    ASSERT_GT(own.entries.size(), static_cast<std::size_t>(3 * kBlocksPerPiece + 1));
    EXPECT_EQ(own.entries.size(), bytes.size() / kBlockSize + 1);
    EXPECT_EQ(firstDifference(own.entries, threads.entries), "");
    EXPECT_EQ(own.partOneHeadText, bytes.substr(kBlockSize + 4 * kBlockWordCount, kBlockTextSize));
    EXPECT_EQ(threads.partOneHeadText, own.partOneHeadText);
}

TEST(DataCheckRead, ReadingThreadsSideBySideMakeTheTablesTheCheckMakesAlone) {
    const test::TempFolder folder;
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        test::writeFile(folder / "12345678.vdb", bytes);
        expectTheSameTablesBothWays(posixFileSystem(), test::programPath(folder / "12345678.vdb"), bytes);
    }
}

TEST(DataCheckRead, OneReadingThreadOnAFileReadOneCallAtATimeMakesTheSameTables) {
    test::MemoryFileSystem files;
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        files.putFile("/data/12345678.vdb", bytes);
        expectTheSameTablesBothWays(files, "/data/12345678.vdb", bytes);
    }
}

// A bad block in the third piece: both ways stop there with the read's own failure.
TEST(DataCheckRead, ABlockThatCannotBeReadInTheMiddleFailsTheSameBothWays) {
    const test::TempFolder folder;
    test::writeFile(folder / "12345678.vdb", aDayOfEditsWithDamagedLinks());
    const std::string path = test::programPath(folder / "12345678.vdb");
    test::BadSectorFileSystem bad(2 * kBlocksPerPiece + 700, [](const std::string&) { return true; });
    const ReadTables own = readTablesOf(bad, path, kPiecesReadByTheCheck);
    const ReadTables threads = readTablesOf(bad, path, 0);
    EXPECT_FALSE(own.status.ok());
    EXPECT_EQ(own.status.ioStatus(), 5);
    EXPECT_EQ(own.status.message(), "bad sector");
    EXPECT_EQ(threads.status.ok(), own.status.ok());
    EXPECT_EQ(threads.status.ioStatus(), own.status.ioStatus());
    EXPECT_EQ(threads.status.message(), own.status.message());
}

}  // namespace
}  // namespace vurn::whole_file_check
