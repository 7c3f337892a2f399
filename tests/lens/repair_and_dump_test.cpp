// The base pass that rewrites every block with its own bytes, and the chain dump to a CSV file
// beside the database.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/system_path.h"
#include "core/text.h"
#include "lens/base_repair.h"
#include "lens/chain_dump.h"
#include "lens/database_listing.h"
#include "lens/lens_files.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

using namespace std::string_literals;

TEST(BaseRepair, RewritesEveryBlockWithItsOwnBytes) {
    StoreFileBuilder file(1);
    file.list(1, {3}, {postText({"Hansen"}) + "after"});
    file.header().word(6) = 1;
    const std::string original = file.bytes();
    MemoryFileSystem files;
    auto opened = openLensFile(files, original, OpenMode::ReadWrite);
    std::vector<std::string> lines;
    ASSERT_TRUE(repairBase(*opened, nullptr, lines).ok());
    EXPECT_EQ(files.fileBytes(kLensFile), original);
    EXPECT_EQ(files.writeCount(), 3);
    ASSERT_EQ(lines.size(), 1u + 3 * 3);
    EXPECT_EQ(lines[7], "     3      -2      -2       0       1       0       0  Hansen||");
    EXPECT_EQ(lines[8], "   --->");
    EXPECT_EQ(lines[9], lines[7]);
}

TEST(BaseRepair, AFailureEndsThePassAndNamesTheBlock) {
    StoreFileBuilder file(1);
    file.header().last() = 40;  // beyond the end of the file
    const std::string original = file.bytes();
    MemoryFileSystem files;
    auto opened = openLensFile(files, original, OpenMode::ReadWrite);
    std::vector<std::string> lines;
    Status s = repairBase(*opened, nullptr, lines);
    EXPECT_NE(s.message().find("Block 3 could not be read"), std::string::npos) << s.message();
    EXPECT_EQ(files.fileBytes(kLensFile), original);
    EXPECT_EQ(lines.size(), 1u + 2 * 3);

    files.plan({.failWrite = 2});
    lines.clear();
    s = repairBase(*opened, nullptr, lines);
    EXPECT_NE(s.message().find("Block 2 could not be written"), std::string::npos) << s.message();
}

class ChainDumpTest : public ::testing::Test {
protected:
    // Part 1 of 12345678.vdb, id ABC, headings "Løbe nr", "Navn" and "Alder", three posts.
    void SetUp() override {
        file.head(1).setText("ABC - L\xF8""be nr|Navn|Alder"s + '\0');
        file.list(1, {3, 4, 5}, {postText({"Jens", "12"}), postText({"Ane;Marie", "9"}), postText({"Peder", ""})});
    }
    std::filesystem::path database() const { return folder / "12345678.vdb"; }
    // Writes the file, lists it and dumps the chain from the shown block; the open's failure when
    // the file cannot be opened.
    Status dump(std::int32_t shownNext, std::int32_t shownBlock, std::string& csvPath) {
        writeFile(database(), file.bytes());
        std::unique_ptr<BlockFile> opened;
        const Status open = posixFileSystem().open(programPath(database()), OpenMode::ReadOnly, opened);
        EXPECT_TRUE(open.ok()) << open.message();
        if (!open.ok()) return open;
        EXPECT_TRUE(listDatabase(*opened, false, nullptr, listing).ok());
        return dumpChain(posixFileSystem(), programPath(database()), listing, shownNext, shownBlock, csvPath);
    }

    TempFolder folder;
    StoreFileBuilder file{1};
    DatabaseListing listing;
};

TEST_F(ChainDumpTest, WritesHeadingAndOneLinePerPostBesideTheDatabase) {
    std::string csvPath;
    ASSERT_TRUE(dump(4, 3, csvPath).ok());
    EXPECT_EQ(csvPath, programPath(folder / "12345678_vdb_ABC.csv"));
    EXPECT_EQ(readFile(systemPath(csvPath)), ";Navn;Alder;\r\n;Jens;12;;\r\n;\"Ane;Marie\";9;;\r\n;Peder; ;;\r\n");
}

// A post does not hold its part's leading computed fields (the running number and the links to
// the households), which the head names: the heading names the columns the rows fill.
TEST_F(ChainDumpTest, TheHeadingNamesTheColumnsOfTheRows) {
    file.head(1).setText("P01 - L\xF8""be nr|Husstand|Nr i husstand|Kalender\xE5r|Navn"s + '\0');
    file.list(1, {3, 4}, {postText({"1845", "Hans"}), postText({"1845", "Ane"})});
    std::string csvPath;
    ASSERT_TRUE(dump(4, 3, csvPath).ok());
    EXPECT_EQ(readFile(systemPath(csvPath)), ";Kalender\xE5r;Navn;\r\n;1845;Hans;;\r\n;1845;Ane;;\r\n");

    const std::pair<std::size_t, std::string> cases[] = {
        {5, ";P01 - L\xF8""be nr;Husstand;Nr i husstand;Kalender\xE5r;Navn;"},  // a file of the first format holds them all
        {9, ";P01 - L\xF8""be nr;Husstand;Nr i husstand;Kalender\xE5r;Navn;"},  // more values than headings
        {0, ";Husstand;Nr i husstand;Kalender\xE5r;Navn;"},                // no post: the running number left out
    };
    for (const auto& [values, heading] : cases) {
        EXPECT_EQ(chainDumpHeading("P01 - L\xF8""be nr|Husstand|Nr i husstand|Kalender\xE5r|Navn"s + '\0', values), heading)
            << values;
    }
    EXPECT_EQ(postValueCount(postText({"a", "b", "c"})), 3u);
}

TEST_F(ChainDumpTest, AFreeBlockHasNoChainAndNothingIsWritten) {
    file.freeBlock(6, 0);
    file.header().free() = 6;
    std::string csvPath;
    const Status s = dump(0, 6, csvPath);
    EXPECT_EQ(s.kind(), Status::Kind::NotFound);
    EXPECT_EQ(s.message(), "Block 6 is a free block: there is no chain to dump");
    EXPECT_TRUE(csvPath.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(ChainDumpTest, TheShownLastPostDumpsItsWholeChain) {
    std::string csvPath;
    ASSERT_TRUE(dump(-2, 5, csvPath).ok());  // Next of the last post is minus its head
    EXPECT_EQ(readFile(systemPath(csvPath)).substr(0, 14), ";Navn;Alder;\r\n");
    EXPECT_NE(readFile(systemPath(csvPath)).find(";Peder; ;;"), std::string::npos);
}

TEST_F(ChainDumpTest, APostLongerThanOneBlockKeepsEveryValue) {
    const std::string text = postText({std::string(700, 'a'), std::string(700, 'b')});
    file.list(1, {3}, {text.substr(0, kBlockTextSize)});
    file.block(3).lkData() = 4;
    file.continuation(4, 3, 6, text.substr(kBlockTextSize, kBlockTextSize));
    file.continuation(6, 3, 0, text.substr(2 * kBlockTextSize));
    std::string csvPath;
    ASSERT_TRUE(dump(-2, 3, csvPath).ok());
    EXPECT_EQ(readFile(systemPath(csvPath)), ";Navn;Alder;\r\n;" + std::string(700, 'a') + ";" + std::string(700, 'b') + ";;\r\n");
}

TEST_F(ChainDumpTest, AnIdFromTheFileNeverLeavesTheFolder) {
    const std::pair<std::string, std::string> ids[] = {
        {"../", "___"}, {"/et", "_et"}, {"a\0b"s, "a_b"}, {"\x01\x02\x03", "___"}, {"\xC6rt", "\xC6rt"}, {"A  ", "A"}};
    for (const auto& [id, inName] : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(chainDumpPath("/data/12345678.vdb", id + " - Navn"), "/data/12345678_vdb_" + inName + ".csv");
    }
    file.head(1).setText("../ - Navn"s + '\0');
    std::string csvPath;
    ASSERT_TRUE(dump(4, 3, csvPath).ok());
    EXPECT_EQ(std::filesystem::path(systemPath(csvPath)).parent_path(), folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder / "12345678_vdb____.csv"));
}

TEST_F(ChainDumpTest, LoopsInTheTablesAndInContinuationsEndTheDump) {
    file.block(5).next() = 3;                      // the posts run in a circle
    file.block(4).lkData() = 4;                    // and a post is its own continuation
    std::string csvPath;
    ASSERT_TRUE(dump(4, 3, csvPath).ok());
    EXPECT_FALSE(readFile(systemPath(csvPath)).empty());

    LinkTables circle;                             // tables that lead back without a head
    circle.blocksInFile = 4;
    circle.nextLinks = {0, 0, 3, 4, 2};
    circle.previousLinks = {0, 0, 4, 2, 3};
    EXPECT_GE(chainStart(circle, 3, 2), 2);
    circle.nextLinks[4] = 99;                      // a link outside the tables
    circle.previousLinks[2] = -99;
    EXPECT_GE(chainStart(circle, 3, 2), 2);
}

// A chain of thousands of posts, through the file in order and then back, written as it is read:
// every post in chain order, and the heading sized by the widest post, which comes last.
TEST_F(ChainDumpTest, ALongChainIsDumpedWholeInItsOrderWithTheHeadingOfItsWidestPost) {
    StoreFileBuilder chain(1);
    chain.head(1).setText("ABC - L\xF8""be nr|Navn|Alder"s + '\0');
    std::vector<std::int32_t> posts;
    std::vector<std::string> texts;
    constexpr int kPosts = 3000;
    for (int k = 1; k <= kPosts; ++k) {
        posts.push_back(k <= 2000 ? 2 + k : 5003 - k);
        texts.push_back(k < kPosts ? postText({"Post " + std::to_string(k)}) : postText({"Post " + std::to_string(k), "7"}));
    }
    chain.list(1, posts, texts);
    file = chain;
    std::string csvPath;
    ASSERT_TRUE(dump(0, 3, csvPath).ok());
    std::string expected = ";Navn;Alder;\r\n";
    for (int k = 1; k < kPosts; ++k) expected += ";Post " + std::to_string(k) + ";;\r\n";
    expected += ";Post " + std::to_string(kPosts) + ";7;;\r\n";
    EXPECT_EQ(readFile(systemPath(csvPath)), expected);
}

TEST_F(ChainDumpTest, NothingToDumpOrNothingWrittenIsReported) {
    std::string csvPath;
    EXPECT_EQ(dump(0, 0, csvPath).kind(), Status::Kind::NotFound);
    std::filesystem::create_directory(folder / "12345678_vdb_ABC.csv");  // the name is taken by a folder
    const Status s = dump(4, 3, csvPath);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("12345678_vdb_ABC.csv"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace vurn::test
