// The listing of a database file, on sound and on damaged files: the exact lines, the link
// tables, and walks that end on every kind of damage.
#include <gtest/gtest.h>

#include "core/text.h"
#include "lens/block_text.h"
#include "lens/database_listing.h"
#include "lens/lens_files.h"
#include "store/store_fixture.h"
#include "support/bad_sector.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

using Lines = std::vector<std::string>;

DatabaseListing listed(const std::string& bytes, bool firstHundredOnly = false) {
    MemoryFileSystem files;
    auto file = openLensFile(files, bytes);
    DatabaseListing listing;
    const Status s = listDatabase(*file, firstHundredOnly, nullptr, listing);
    EXPECT_TRUE(s.ok()) << s.message();
    return listing;
}

// The lines from the first one that starts with `from` up to (not including) the first one
// that starts with `to`.
Lines linesBetween(const Lines& lines, const std::string& from, const std::string& to) {
    Lines out;
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside && startsWith(line, to)) break;
        if (startsWith(line, from)) inside = true;
        if (inside) out.push_back(line);
    }
    return out;
}

TEST(Listing, FreshTwoPartFileGivesTheExactLines) {
    const DatabaseListing listing = listed(StoreFileBuilder(2).bytes());
    const Lines expected{
        "...... Header record ......",
        " rec-#  nParts    free lk_data    last    0000    0000  text",
        "     1       2       0       0       3       0       0  12345678",
        "...... Part# 1 record ......",
        " rec-#    link  lk_last lk_data  n_seq    0000    0000  text",
        "     2       0       0       0       0       0       0  G01 - Kolonne_lang_",
        "      no data ...",
        "...... Part# 2 record ......",
        " rec-#    link  lk_last lk_data  n_seq    0000    0000  text",
        "     3       0       0       0       0       0       0  G02 - Kolonne_lang_",
        "      no data ...",
        "...... Free list ......",
        "      empty ...",
    };
    EXPECT_EQ(listing.lines, expected);
    EXPECT_FALSE(listing.damagedHeader);
    EXPECT_EQ(listing.blocksInFile, 3);
}

TEST(Listing, PostsWithContinuationsAndFreeBlocksInLinkOrder) {
    StoreFileBuilder file(1);
    file.list(1, {3, 5}, {postText({"Hansen", "Jens"}), postText({"Ane\x01", "9"})});
    file.block(3).lkData() = 4;
    file.continuation(4, 3, 0, std::string("rest") + '\0' + '\0');
    file.freeBlock(6, 0);
    file.header().free() = 6;
    const DatabaseListing listing = listed(file.bytes());
    const Lines expected{
        "...... Part# 1 record ......",
        " rec-#    link  lk_last lk_data  n_seq    0000    0000  text",
        "     2       3       5       0       2       0       0  G01 - Kolonne_lang_",
        "       _____/",
        "      /   next    prev lk_data   seq-#    lk_x    nr_x  text area",
        "     3       5      -2       4       1       0       0  Hansen|Jens",
        "     4       3       0       0       0       0       0  rest",
        "     5      -2       3       0       2       0       0  Ane\xB7|9",
        "...... Free list ......",
        " rec-#    next    prev lk_data   seq-#    lk_x    nr_x  text area",
        "     6       0       0       0       0       0       0  ???",
    };
    EXPECT_EQ(linesBetween(listing.lines, "...... Part# 1", "~"), expected);
    const LinkTables tables(listing);
    EXPECT_EQ(tables.nextLink(3), 5);
    EXPECT_EQ(tables.previousLink(5), 3);
    EXPECT_EQ(tables.nextLink(4), 3);  // a continuation's word 1 is its owner
    EXPECT_EQ(tables.previousLink(6), 0);
    EXPECT_EQ(tables.nextLink(2), 3);
    EXPECT_EQ(tables.previousLink(2), 5);
}

// Every kind of loop ends with the marker and a line of one blank, and the listing goes on.
struct LoopCase {
    const char* name;
    void (*damage)(StoreFileBuilder& file);
};

// A two-part file: heads in blocks 2 and 3, posts of part 1 in blocks 4 and 6.
const LoopCase kLoops[] = {
    {"post leads back to an earlier post", [](StoreFileBuilder& f) { f.block(6).next() = 4; }},
    {"post leads to itself", [](StoreFileBuilder& f) { f.block(4).next() = 4; }},
    {"post leads to the header", [](StoreFileBuilder& f) { f.block(6).next() = 1; }},
    {"post leads to a part head", [](StoreFileBuilder& f) { f.block(6).next() = 3; }},
    {"continuation leads back to itself",
     [](StoreFileBuilder& f) {
         f.block(4).lkData() = 5;
         f.continuation(5, 4, 5, "x");
     }},
    {"continuation leads back to its post",
     [](StoreFileBuilder& f) {
         f.block(4).lkData() = 5;
         f.continuation(5, 4, 4, "x");
     }},
};

TEST(Listing, EveryLoopEndsWithTheMarkerAndTheNextPartFollows) {
    for (const LoopCase& c : kLoops) {
        SCOPED_TRACE(c.name);
        StoreFileBuilder file(2);
        file.list(1, {4, 6}, {});
        c.damage(file);
        const DatabaseListing listing = listed(file.bytes());
        const Lines part1 = linesBetween(listing.lines, "...... Part# 1", "...... Part# 2");
        ASSERT_GE(part1.size(), 2u);
        EXPECT_EQ(part1[part1.size() - 2], kLoopingLine);
        EXPECT_EQ(part1.back(), " ");
        EXPECT_EQ(listing.lines.back(), "      empty ...");
    }
}

TEST(Listing, FreeListLoopEndsWithTheMarker) {
    StoreFileBuilder file(1);
    file.freeBlock(3, 4).freeBlock(4, 3);
    file.header().free() = 3;
    const DatabaseListing listing = listed(file.bytes());
    const Lines expected{"...... Free list ......",
                         " rec-#    next    prev lk_data   seq-#    lk_x    nr_x  text area",
                         "     3       0       4       0       0       0       0  ???",
                         "     4       0       3       0       0       0       0  ???",
                         kLoopingLine,
                         " "};
    EXPECT_EQ(linesBetween(listing.lines, "...... Free list", "~"), expected);
}

TEST(Listing, DamagedCountsNeverReachOutsideTheFileOrItsTables) {
    StoreFileBuilder file(2);
    file.header().nParts() = 99;                // more part heads than the file has blocks
    file.header().last() = 2147483647;          // a last no table could be made for
    file.head(1).link() = 3;                    // within the counted heads: a loop
    file.head(2).link() = -5;
    const DatabaseListing listing = listed(file.bytes());
    EXPECT_EQ(listing.blocksInFile, 3);
    const LinkTables tables(listing);
    EXPECT_EQ(tables.nextLinks.size(), 4u);
    const Lines part1 = linesBetween(listing.lines, "...... Part# 1", "...... Part# 2");
    EXPECT_EQ(part1[part1.size() - 2], kLoopingLine);
    EXPECT_EQ(linesBetween(listing.lines, "...... Part# 2", "...... Free").back(), "      no data ...");
    EXPECT_EQ(listing.lines.back(), "      empty ...");
    EXPECT_EQ(tables.nextLink(2147483647), 0);
    EXPECT_EQ(tables.nextLink(-3), 0);
}

TEST(Listing, ALinkToTheHeaderLoopsEvenWhenThePartCountIsDamaged) {
    StoreFileBuilder file(1);
    file.list(1, {3}, {});
    file.block(3).prev() = 1;     // the free list follows word 2
    file.header().nParts() = -4;  // no part is listed; the free list leads into the post
    file.header().free() = 3;
    const DatabaseListing listing = listed(file.bytes());
    const Lines freeList = linesBetween(listing.lines, "...... Free list", "~");
    ASSERT_EQ(freeList.size(), 5u);
    EXPECT_TRUE(startsWith(freeList[2], "     3"));
    EXPECT_EQ(freeList[3], kLoopingLine);
}

TEST(Listing, LinksOutsideTheFileEndTheirWalkAndTheFreeListIsStillListed) {
    StoreFileBuilder file(2);
    file.list(2, {4}, {});
    file.block(4).next() = 40;  // the last part's walk ends on a block it cannot read
    file.block(4).lkData() = -7;
    file.freeBlock(5, 0);
    file.header().free() = 5;
    const DatabaseListing listing = listed(file.bytes());
    const Lines freeList = linesBetween(listing.lines, "...... Free list", "~");
    ASSERT_EQ(freeList.size(), 3u);
    EXPECT_TRUE(startsWith(freeList[2], "     5"));
}

// A block that cannot be read (a bad sector) ends the walk that reaches it, and only that one,
// although the listing reads adjacent blocks ahead in runs: a run that meets the bad block gives
// way to single reads, so every readable block is listed as before.
TEST(Listing, AnUnreadableBlockEndsOnlyTheWalkThatReachesIt) {
    StoreFileBuilder file(2);
    file.list(1, {4, 5, 6, 7}, {});
    file.list(2, {9}, {});
    file.block(8);  // in no chain, but within reach of a read ahead from part 1's posts
    TempFolder folder;
    writeFile(folder / "12345678.vdb", file.bytes());
    const std::string path = programPath(folder / "12345678.vdb");
    const struct {
        std::int32_t bad;
        std::vector<std::int32_t> listedBlocks;
    } cases[] = {
        {7, {1, 2, 4, 5, 6, 3, 9}},     // the last post of part 1: part 2 is listed all the same
        {8, {1, 2, 4, 5, 6, 7, 3, 9}},  // read by no walk: nothing is missing
    };
    for (const auto& c : cases) {
        BadSectorFileSystem files(c.bad, [](const std::string&) { return true; });
        std::unique_ptr<BlockFile> opened;
        ASSERT_TRUE(files.open(path, OpenMode::ReadOnly, opened).ok());
        DatabaseListing listing;
        ASSERT_TRUE(listDatabase(*opened, false, nullptr, listing).ok()) << c.bad;
        std::vector<std::int32_t> blocks;
        for (const std::string& line : listing.lines) {
            if (const std::optional<std::int32_t> b = blockNumberOfLine(line)) blocks.push_back(*b);
        }
        EXPECT_EQ(blocks, c.listedBlocks) << "bad block " << c.bad;
        opened->close().ignoreError();  // read only
    }
}

TEST(Listing, FirstHundredOnlyCutsByBlockNumber) {
    StoreFileBuilder file(2);
    file.list(1, {101, 102}, {});
    file.list(2, {4, 103}, {});
    const DatabaseListing all = listed(file.bytes());
    EXPECT_EQ(LinkTables(all).nextLink(103), -3);
    const DatabaseListing cut = listed(file.bytes(), true);
    const Lines part1 = linesBetween(cut.lines, "...... Part# 1", "...... Part# 2");
    EXPECT_EQ(part1.back(), kOmittedLine);
    EXPECT_EQ(part1.size(), 6u);  // title, column title, head, two connectors, the marker
    const Lines part2 = linesBetween(cut.lines, "...... Part# 2", "...... Free");
    EXPECT_TRUE(startsWith(part2[part2.size() - 2], "     4"));
    EXPECT_EQ(part2.back(), kOmittedLine);
    EXPECT_EQ(LinkTables(cut).nextLink(103), 0);
}

TEST(Listing, DamagedHeaderStopsAfterTheHeader) {
    StoreFileBuilder file(2);
    file.header().word(6) = 1;
    const DatabaseListing listing = listed(file.bytes());
    EXPECT_TRUE(listing.damagedHeader);
    const Lines tail(listing.lines.end() - 2, listing.lines.end());
    EXPECT_EQ(tail, (Lines{"----- problem -----", "Databasen kan repareres"}));
    EXPECT_EQ(listing.lines.size(), 5u);
}

TEST(Listing, FileShorterThanOneBlockIsReportedAndLeavesTheLastListing) {
    DatabaseListing listing = listed(StoreFileBuilder(1).bytes());
    const Lines before = listing.lines;
    MemoryFileSystem files;
    auto file = openLensFile(files, std::string(100, 'x'));
    const Status s = listDatabase(*file, false, nullptr, listing);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("too short"), std::string::npos) << s.message();
    EXPECT_EQ(listing.lines, before);
}

TEST(Listing, ProgressCountsListedBlocksAgainstLast) {
    struct Counter : BlockProgress {
        void blockDone(std::int64_t counter, std::int64_t last) override { calls.emplace_back(counter, last); }
        std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    } progress;
    StoreFileBuilder file(1);
    file.list(1, {3, 4}, {});
    MemoryFileSystem files;
    auto opened = openLensFile(files, file.bytes());
    DatabaseListing listing;
    ASSERT_TRUE(listDatabase(*opened, false, &progress, listing).ok());
    EXPECT_EQ(progress.calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 4}, {2, 4}}));
}

}  // namespace
}  // namespace vurn::test
