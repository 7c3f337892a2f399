// Damaged files of every kind: the listing ends (no walk runs longer than the file), the block
// view and the chain dump end too, and the base pass leaves every byte as it was. A seeded
// mutation run does the same for thousands of random damages to words and headers.
#include <gtest/gtest.h>

#include <random>

#include "lens/base_repair.h"
#include "lens/block_view.h"
#include "lens/chain_dump.h"
#include "lens/database_listing.h"
#include "lens/lens_files.h"
#include "store/data_check.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

// Two parts: part 1 with three posts (the first with a continuation block), part 2 with two,
// one free block. Blocks: 1 header, 2-3 heads, 4-6 part 1, 7 continuation, 8-9 part 2, 10 free.
StoreFileBuilder soundFile() {
    StoreFileBuilder file(2);
    const std::string longText = postText({std::string(600, 'a'), "b"});
    file.list(1, {4, 5, 6}, {longText.substr(0, kBlockTextSize), postText({"Ane"}), postText({"Peder"})});
    file.block(4).lkData() = 7;
    file.continuation(7, 4, 0, longText.substr(kBlockTextSize));
    file.list(2, {8, 9}, {});
    file.freeBlock(10, 0);
    file.header().free() = 10;
    return file;
}

// Lists the file, shows every block and dumps from every block, and checks that each ends with
// a bounded result; then runs the base pass and checks that no byte changed.
void surviveEverything(const std::string& bytes) {
    MemoryFileSystem files;
    auto file = openLensFile(files, bytes, OpenMode::ReadWrite);
    ASSERT_NE(file, nullptr);
    DatabaseListing listing;
    const Status listed = listDatabase(*file, false, nullptr, listing);
    if (bytes.size() < static_cast<std::size_t>(kBlockSize)) {
        EXPECT_FALSE(listed.ok());
        return;
    }
    ASSERT_TRUE(listed.ok()) << listed.message();
    const std::size_t blocks = bytes.size() / kBlockSize;
    // each block at most once, and per part a title, a column title, a head, two connectors and
    // the two lines of a loop marker; the header's five lines and the free list's four
    EXPECT_LE(listing.lines.size(), 9 + 7 * blocks + blocks) << "a walk ran longer than the file";
    const LinkTables tables(listing);
    for (std::int32_t b = 1; b <= listing.blocksInFile; ++b) {
        ShownBlock shown;
        if (readShownBlock(*file, b, shown).ok()) {
            EXPECT_LE(shown.text.size(), kShownTextLength);
        }
        EXPECT_GE(chainStart(tables, tables.nextLink(b), b), 0);
    }
    std::vector<std::string> lines;
    repairBase(*file, nullptr, lines).ignoreError();  // a last beyond the file ends the pass with an error
    EXPECT_EQ(files.fileBytes(kLensFile), bytes);
}

struct Damage {
    const char* name;
    void (*apply)(StoreFileBuilder& file);
};

const Damage kDamages[] = {
    {"a next zeroed", [](StoreFileBuilder& f) { f.block(5).next() = 0; }},
    {"a next negated", [](StoreFileBuilder& f) { f.block(4).next() = -5; }},
    {"a next at a head", [](StoreFileBuilder& f) { f.block(5).next() = 3; }},
    {"a next at a free block", [](StoreFileBuilder& f) { f.block(5).next() = 10; }},
    {"a next into another part", [](StoreFileBuilder& f) { f.block(6).next() = 8; }},
    {"a next back into its own part", [](StoreFileBuilder& f) { f.block(6).next() = 4; }},
    {"a next past the end", [](StoreFileBuilder& f) { f.block(5).next() = 1000000; }},
    {"a head link at the header", [](StoreFileBuilder& f) { f.head(2).link() = 1; }},
    {"a continuation that loops", [](StoreFileBuilder& f) { f.block(7).nextContinuation() = 7; }},
    {"a continuation at a post", [](StoreFileBuilder& f) { f.block(7).nextContinuation() = 5; }},
    {"a continuation past the end", [](StoreFileBuilder& f) { f.block(4).lkData() = 99; }},
    {"a free list that loops", [](StoreFileBuilder& f) { f.block(10).nextFree() = 10; }},
    {"a free list into the posts", [](StoreFileBuilder& f) { f.block(10).nextFree() = 4; }},
    {"a block of random bytes",
     [](StoreFileBuilder& f) {
         std::mt19937 random(7);
         for (auto& w : f.block(5).words) w = static_cast<std::int32_t>(random());
     }},
    {"a run of zeroed blocks",
     [](StoreFileBuilder& f) {
         for (std::int32_t b = 4; b <= 7; ++b) f.block(b).words = {};
     }},
    {"a part count beyond the file", [](StoreFileBuilder& f) { f.header().nParts() = 99; }},
    {"a negative part count", [](StoreFileBuilder& f) { f.header().nParts() = -4; }},
    {"a last far beyond the file", [](StoreFileBuilder& f) { f.header().last() = 2147483647; }},
    {"a last below 1", [](StoreFileBuilder& f) { f.header().last() = -1; }},
    {"a part head text zeroed", [](StoreFileBuilder& f) { f.head(1).text.fill('\0'); }},
    {"a damaged header", [](StoreFileBuilder& f) { f.header().word(6) = 1; }},
};

TEST(Damage, EveryKindIsListedShownAndDumpedWithoutHangingAndThePassKeepsEveryByte) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        StoreFileBuilder file = soundFile();
        d.apply(file);
        surviveEverything(file.bytes());
    }
    const std::string sound = soundFile().bytes();
    SCOPED_TRACE("a file cut short");
    surviveEverything(sound.substr(0, 6 * kBlockSize + 100));
    surviveEverything(sound.substr(0, 300));
}

TEST(Damage, TheBasePassLeavesADamagedHeaderAsTheWholeFileCheckAcceptsIt) {
    StoreFileBuilder file = soundFile();
    file.header().word(6) = 1;
    MemoryFileSystem files;
    auto opened = openLensFile(files, file.bytes(), OpenMode::ReadWrite);
    std::vector<std::string> lines;
    ASSERT_TRUE(repairBase(*opened, nullptr, lines).ok());
    // The pass leaves the header's word 6 as it found it; the whole-file check sets it back to 0
    // (words 3, 5 and 6 of the header are always 0) and finds nothing else to repair.
    RecordBlock header = decodeFile(files.fileBytes(kLensFile)).front();
    EXPECT_EQ(header.word(6), 1);
    header.word(6) = 0;
    ASSERT_TRUE(opened->writeBlock(1, encodeBlock(header)).ok());
    const BlockStore blocks(opened.get(), header, /*readOnly=*/true);
    bool whole = false;
    std::vector<std::int32_t> postCounts;
    ASSERT_TRUE(analyseWholeFile(blocks, plainForm(2, 2), false, whole, postCounts).ok());
    EXPECT_TRUE(whole);
    EXPECT_EQ(postCounts, (std::vector<std::int32_t>{3, 2}));
}

TEST(Damage, SeededMutationsOfWordsAndHeadersNeverHangOrGrowTheFile) {
    const std::string sound = soundFile().bytes();
    std::mt19937 random(20261212);
    const std::int32_t interesting[] = {0, -1, -2, -3, 1, 2, 3, 4, 7, 10, 11, 100, -2147483647 - 1, 2147483647};
    for (int run = 0; run < 2000; ++run) {
        std::string bytes = sound;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t block = random() % (bytes.size() / kBlockSize);
            const std::size_t word = random() % kBlockWordCount;
            const std::int32_t value = random() % 2 == 0 ? interesting[random() % std::size(interesting)]
                                                         : static_cast<std::int32_t>(random() % 16) - 4;
            for (int i = 0; i < 4; ++i) {
                bytes[block * kBlockSize + word * 4 + static_cast<std::size_t>(i)] =
                    static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
            }
        }
        SCOPED_TRACE("run " + std::to_string(run));
        surviveEverything(bytes);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(Damage, TheDumpOfADamagedFileStaysInItsFolderAndEnds) {
    TempFolder folder;
    StoreFileBuilder file = soundFile();
    file.head(1).text.fill('\0');
    file.block(6).next() = 4;
    writeFile(folder / "12345678.vdb", file.bytes());
    std::unique_ptr<BlockFile> opened;
    ASSERT_TRUE(posixFileSystem().open(programPath(folder / "12345678.vdb"), OpenMode::ReadOnly, opened).ok());
    DatabaseListing listing;
    ASSERT_TRUE(listDatabase(*opened, false, nullptr, listing).ok());
    std::string csvPath;
    ASSERT_TRUE(dumpChain(posixFileSystem(), programPath(folder / "12345678.vdb"), listing, 5, 4, csvPath).ok());
    EXPECT_EQ(csvPath, programPath(folder / "12345678_vdb____.csv"));
}

}  // namespace
}  // namespace vurn::test
