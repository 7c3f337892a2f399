// Reading posts: READRECORD, READ_DATA by sequence number through the index and through the
// walks, the repairs made on the way, the computed field values, and the unit-8 twins.
#include <gtest/gtest.h>

#include "core/io_status.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;
using test::postText;

// One part of ten posts in blocks 5..14 (the file has 3 parts), post k holding "Post k".
StoreFileBuilder tenPosts() {
    StoreFileBuilder file(3);
    std::vector<std::int32_t> blocks;
    std::vector<std::string> texts;
    for (int k = 1; k <= 10; ++k) {
        blocks.push_back(4 + k);
        texts.push_back(postText({"Post " + decimal(k), "", "", ""}));
    }
    file.list(1, blocks, texts);
    return file;
}

class ReadData : public test::StoreTest {
protected:
    std::string shownFirstValue() const { return std::string(trimRight(store.values.current.at(1))); }
    // READ_DATA of post s of group 1 with the index out of play, so the walks answer.
    void walkTo(std::int32_t s) {
        store.database.index.at(1) = PartIndex{};
        store.database.index.at(1).unsound = true;
        readDataAndReport(store, store.ioStatus, host.group, s);
    }
    std::vector<std::int32_t> storedSeqs() {
        std::vector<std::int32_t> seqs;
        const auto blocks = test::decodeFile(fileBytes());
        for (std::int32_t b = blocks[1].link(); b > 4; b = blocks[static_cast<std::size_t>(b - 1)].next()) {
            seqs.push_back(blocks[static_cast<std::size_t>(b - 1)].seq());
        }
        return seqs;
    }
};

TEST_F(ReadData, EveryPostBySequenceNumberThroughTheIndex) {
    openFile(tenPosts().bytes());
    for (int s : {7, 1, 10, 3}) {
        EXPECT_EQ(readValues(1, s)[0], "Post " + decimal(s));
        EXPECT_EQ(store.ioStatus, 0);
        EXPECT_EQ(store.cursors.at(1).currentPost, 4 + s);
        EXPECT_EQ(store.cursors.at(1).seq, s);
    }
    EXPECT_EQ(shower.shown, 4);
    EXPECT_EQ(shower.ended, 4);
    EXPECT_EQ(shower.lastGroup, 1);
}

TEST_F(ReadData, WalksBackAndForwardFromTheCurrentPost) {
    openFile(tenPosts().bytes());
    for (int s : {7, 3, 9, 1, 10}) {
        walkTo(s);
        EXPECT_EQ(store.ioStatus, 0);
        EXPECT_EQ(shownFirstValue(), "Post " + decimal(s));
        EXPECT_EQ(store.cursors.at(1).seq, s);
    }
}

// Both roads a read takes, the index the program builds at the open and the walk, number every
// post up to the one read by its position.
TEST_F(ReadData, AReadRenumbersEveryPostUpToTheOneRead) {
    for (bool byIndex : {true, false}) {
        SCOPED_TRACE(byIndex ? "through the index" : "by the walk");
        StoreFileBuilder file(3);
        file.list(1, {5, 6, 7, 8}, {});
        file.block(7).seq() = 5;
        file.block(8).seq() = 6;
        openFile(file.bytes());
        if (byIndex) {
            readValues(1, 3);
            EXPECT_EQ(storedSeqs(), (std::vector<std::int32_t>{1, 2, 3, 6}));
            readValues(1, 4);
        } else {
            walkTo(4);
        }
        EXPECT_EQ(shownFirstValue(), "Post 4");
        EXPECT_EQ(storedSeqs(), (std::vector<std::int32_t>{1, 2, 3, 4}));
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

// A next that names a free block: the read stops there, and the free block keeps its shape (a
// rewritten number would make the next whole-file check take it for a post).
TEST_F(ReadData, AReadNeverRewritesAFreeBlock) {
    for (bool byIndex : {true, false}) {
        SCOPED_TRACE(byIndex ? "through the index" : "by the walk");
        StoreFileBuilder file(3);
        file.list(1, {5, 6, 7}, {});
        file.freeBlock(8, 0);
        file.header().free() = 8;
        file.block(7).next() = 8;
        openFile(file.bytes());
        const std::string before = fileBytes();
        if (byIndex) {
            readValues(1, 4);
        } else {
            walkTo(4);
        }
        EXPECT_TRUE(hasFreeBlockShape(test::decodeFile(fileBytes())[7]));
        EXPECT_EQ(fileBytes(), before);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(ReadData, WalksFromTheCurrentPostThatMeetTroubleStillFindThePost) {
    struct Case {
        const char* trouble;
        std::int32_t block;
        int word;
        std::int32_t value;
        std::int32_t currentPost;
        std::int32_t seq;
    };
    const Case cases[] = {{"the last post holds a low number: wrap through the head", 14, 4, 5, 14, 7},
                          {"a damaged back link: search from the head", 10, 2, 77, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trouble);
        StoreFileBuilder file = tenPosts();
        file.block(c.block).word(c.word) = c.value;
        openFile(file.bytes());
        store.cursors.at(1).currentPost = c.currentPost;
        walkTo(c.seq);
        EXPECT_EQ(store.ioStatus, 0);
        EXPECT_EQ(shownFirstValue(), "Post " + decimal(c.seq));
        EXPECT_EQ(store.cursors.at(1).currentPost, 4 + c.seq);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(ReadData, ReadOnlyFileIsRepairedInMemoryOnly) {
    StoreFileBuilder file(3);
    file.list(1, {5, 6, 7}, {});
    file.block(6).seq() = 8;
    const std::string bytes = file.bytes();
    openFile(bytes, "R");
    walkTo(3);
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(shownFirstValue(), "Post 3");
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(ReadData, BeyondTheEndShowsTheLastPostAndLeavesTheEndMarker) {
    openFile(tenPosts().bytes());
    for (bool walk : {false, true}) {
        store.cursors.at(1) = GroupCursor{};
        if (walk) {
            walkTo(20);
        } else {
            readDataAndReport(store, store.ioStatus, host.group, 20);
        }
        EXPECT_EQ(store.ioStatus, 0);
        EXPECT_EQ(store.cursors.at(1).currentPost, -2);
        EXPECT_EQ(store.cursors.at(1).seq, 10);
        EXPECT_EQ(shownFirstValue(), "Post 10");
    }
}

TEST_F(ReadData, EmptyPartShowsBlankValues) {
    openFile(tenPosts().bytes());
    readValues(1, 5);
    EXPECT_EQ(readValues(2, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(store.cursors.at(2).currentPost, 0);
    EXPECT_EQ(store.cursors.at(2).seq, 0);
    EXPECT_EQ(shower.lastLayout.focusField, 1);
}

TEST_F(ReadData, CyclesEndWithLoopingAndNoRepair) {
    struct Case {
        const char* cycle;
        std::int32_t from;
        std::int32_t to;
        std::int32_t currentPost;
    };
    const Case cases[] = {{"next back to the third post", 12, 7, 0}, {"next of the last to itself", 14, 14, 0},
                          {"from the current post", 12, 7, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        StoreFileBuilder file = tenPosts();
        file.block(c.from).next() = c.to;
        openFile(file.bytes());
        const std::string before = fileBytes();
        boxes.clear();
        store.cursors.at(1).currentPost = c.currentPost;
        walkTo(40);
        EXPECT_EQ(store.ioStatus, -1);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Looping during Read_Data"});
        EXPECT_EQ(fileBytes(), before);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

// A list that turns back to a post already read, read one post after the other as a browse
// does, in both modes of opening (the open finds the list unsound, so the walks answer): every
// post before the turn is read once, the read that would meet a post a second time ends with
// "Looping during Read_Data", and nothing is renumbered round the loop.
TEST_F(ReadData, ReadingALoopedListPostByPostStopsAtThePostAlreadyRead) {
    struct Case {
        const char* cycle;
        std::int32_t from;
        std::int32_t to;
    };
    const Case cases[] = {{"the eighth post's next names the third", 12, 7},
                          {"the eighth post's next names itself", 12, 12},
                          {"the last post's next names the first", 14, 5}};
    for (const char* mode : {"O", "R"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + ": " + c.cycle);
            StoreFileBuilder file = tenPosts();
            file.block(c.from).next() = c.to;
            openFile(file.bytes(), mode);
            const std::string before = fileBytes();
            boxes.clear();
            const std::int32_t posts = c.from - 4;
            for (std::int32_t s = 1; s <= posts; ++s) {
                EXPECT_EQ(readValues(1, s)[0], "Post " + decimal(s));
                EXPECT_EQ(store.ioStatus, 0);
            }
            readValues(1, posts + 1);
            EXPECT_EQ(store.ioStatus, -1);
            EXPECT_EQ(store.cursors.at(1).seq, posts);
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Looping during Read_Data"});
            EXPECT_EQ(fileBytes(), before);
            EXPECT_TRUE(disconnectDatabase(store.database).ok());
        }
    }
}

// The same loop, its stored numbers counting on past the turn as a walk round it would have
// numbered them: post 3, which post 8's next names, is stored as 9. Read post by post, each post
// is shown once, under its place from the head, and the read of post 9 meets post 3 again and
// ends with "Looping during Read_Data" in both modes (before, a file open for reading only
// showed post 3 a second time as record 9). A file open for reading only keeps its bytes.
TEST_F(ReadData, ALoopWhoseNumbersCountOnPastTheTurnShowsNoPostTwice) {
    struct Case {
        const char* numbers;
        std::int32_t firstRenumbered;  // blocks from here up to the eighth post's hold 9, 10, ...
        std::int32_t lastRenumbered;
    };
    const Case cases[] = {{"post 3 stored as 9", 7, 7}, {"posts 3..8 stored as 9..14", 7, 12}};
    for (const char* mode : {"R", "O"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + ": " + c.numbers);
            StoreFileBuilder file = tenPosts();
            file.block(12).next() = 7;
            for (std::int32_t b = c.firstRenumbered; b <= c.lastRenumbered; ++b) file.block(b).seq() = b + 2;
            openFile(file.bytes(), mode);
            const std::string before = fileBytes();
            boxes.clear();
            for (std::int32_t s = 1; s <= 8; ++s) {
                EXPECT_EQ(readValues(1, s)[0], "Post " + decimal(s));
                EXPECT_EQ(store.ioStatus, 0);
            }
            readValues(1, 9);
            EXPECT_EQ(store.ioStatus, -1);
            EXPECT_EQ(store.cursors.at(1).seq, 8);
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Looping during Read_Data"});
            if (std::string(mode) == "R") {
                EXPECT_EQ(fileBytes(), before);
            }
            EXPECT_TRUE(disconnectDatabase(store.database).ok());
        }
    }
}

TEST_F(ReadData, DamagedLinksGiveAClearMessage) {
    struct Case {
        const char* damage;
        std::int32_t block;
        int word;
        std::int32_t value;
        std::int32_t seq;
        const char* text;
    };
    const Case cases[] = {
        {"next beyond last", 8, 1, 99, 5, "Problem i databasen - henvisning til blok 99 uden for databasen (i Read_Data)"},
        {"continuation loops", 6, 3, 15, 2, "Problem i databasen - k\xE6" "den l\xF8" "ber i ring ved blok 15 (i Read_Data)"},
        {"continuation is a head", 6, 3, 3, 2, "Problem i databasen - henvisning til blok 3, som ikke er en post (i Read_Data)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file = tenPosts();
        file.continuation(15, 6, 15, "x");
        file.block(c.block).word(c.word) = c.value;
        openFile(file.bytes());
        boxes.clear();
        readValues(1, c.seq);
        EXPECT_NE(store.ioStatus, 0);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.text});
        readValues(1, 1);  // the posts before the damage still read
        EXPECT_EQ(store.ioStatus, 0);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(ReadData, AFailedReadIsReportedOnceAndStopsTheWalk) {
    openFile(tenPosts().bytes());
    store.cursors.at(1).currentPost = 14;
    files.plan({.failCall = 3});
    walkTo(2);
    EXPECT_EQ(store.ioStatus, 5);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File 3 - IOSTAT error #5 in Read_Data"});
    EXPECT_EQ(store.cursors.at(1).currentPost, 14);
    EXPECT_EQ(shower.ended, 1);
    EXPECT_EQ(shower.shown, 0);
}

TEST_F(ReadData, ReadRecordTakesTheBlockAndKeepsTheSequenceNumber) {
    openFile(tenPosts().bytes());
    store.cursors.at(1).seq = 4;
    readRecordAndReport(store, store.ioStatus, host.group, 9);
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(shownFirstValue(), "Post 5");
    EXPECT_EQ(store.cursors.at(1).currentPost, 9);
    EXPECT_EQ(store.cursors.at(1).seq, 4);
    readRecordAndReport(store, store.ioStatus, host.group, 3);
    EXPECT_NE(store.ioStatus, 0);
    EXPECT_EQ(boxes.texts().back(), "Problem i databasen - henvisning til blok 3, som ikke er en post (i ReadRecord)");
}

// A parent group "Hus" (1) and its child group "Person" (2) with every computed keyword.
class ComputedValues : public ReadData {
protected:
    ComputedValues() {
        host.formDefinition = test::makeForm(test::householdGroups());
        StoreFileBuilder file(2);
        file.list(1, {4, 5}, {postText({"Ribe"}), postText({"Ho"})});
        file.block(4).lkX() = 6;
        file.block(4).nrX() = 2;
        file.list(2, {6, 7}, {postText({"Hansen", "a", "b", "c", "d", "e", "f"}),
                              postText({"Jensen", "a", "b", "gammel", "stor", "e", "f"})});
        for (std::int32_t child : {6, 7}) file.block(child).lkX() = 4;
        file.block(6).nrX() = 1;
        file.block(7).nrX() = 2;
        openFile(file.bytes());
    }
};

TEST_F(ComputedValues, ChildShowsItsParentCopiesAndVersions) {
    EXPECT_EQ(readValues(2, 2), (std::vector<std::string>{"2", "1", "2", "Jensen", " Ribe", " Hansen", "gammel", "stor",
                                                          "2.4", "3.1"}));
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(shower.lastLayout.focusField, 4);
    EXPECT_TRUE(shower.lastLayout.linkButtonEnabled);
    EXPECT_TRUE(shower.lastLayout.windowKept.at(7));
    EXPECT_FALSE(shower.lastLayout.windowKept.at(5));
    EXPECT_FALSE(store.cursors.at(2).modified);
    EXPECT_EQ(store.values.second.at(4), "Hansen");
}

TEST_F(ComputedValues, ParentShowsItsChildrenAndFirstPostHasNoPrevious) {
    EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", "2", "1", "Ribe"}));
    EXPECT_EQ(readValues(1, 2), (std::vector<std::string>{"2", "0", "---", "Ho"}));
    EXPECT_EQ(readValues(2, 1)[5], "---");
}

TEST_F(ComputedValues, CountsWiderThanTheirPlaceShowAllTheirDigitsAndBrokenLinksShowNone) {
    RecordBlock house = test::decodeFile(fileBytes())[3];
    for (const auto& [count, shown] : {std::pair{99, "99"}, std::pair{100, "100"}, std::pair{123456, "123456"}}) {
        house.nrX() = count;
        house.lkX() = 999;
        ASSERT_TRUE(databaseBlocks(store.database).write(4, house).ok());
        EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", shown, "---", "Ribe"})) << count;
        EXPECT_EQ(store.ioStatus, 0);
    }
}

TEST_F(ComputedValues, CopyFromTheParentGroupsCurrentPostWithoutOwnReference) {
    host.formDefinition.field(2, 2).keyword = "Navn2";  // no "X-ref" field: the parent's current post is the source
    readValues(1, 2);
    EXPECT_EQ(readValues(2, 1)[4], " Ho");
}

TEST_F(ReadData, AutoFieldShowsTheSequenceNumberAndMarksCorrections) {
    struct Case {
        std::string stored;
        std::string shown;
        bool modified;
    };
    const Case cases[] = {{"12", "12", false}, {"12*", "12", true}, {"tom", "12", true}, {"7", "12", true},
                          {"x", "12", true}};
    host.formDefinition = test::makeForm({{"G", {{"Nr", "Auto", ""}, {"Navn", "", ""}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreFileBuilder file(1);
        file.head(1).setText("G01 - ????");  // format level 1: the Auto field is stored
        std::vector<std::int32_t> blocks;
        for (int k = 1; k <= 12; ++k) blocks.push_back(2 + k);
        file.list(1, blocks, {});
        file.block(14).setText(postText({c.stored, "Navn"}));
        openFile(file.bytes());
        EXPECT_EQ(readValues(1, 12)[0], c.shown);
        EXPECT_EQ(store.cursors.at(1).modified, c.modified);
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

class ExtractRead : public ReadData {};

TEST_F(ExtractRead, UnitEightReadsTheSecondFileAndRepairsNothingOnIt) {
    createFile();
    StoreFileBuilder old(3);
    old.list(1, {5, 6, 7}, {});
    old.block(6).seq() = 9;
    const std::string oldBytes = old.bytes();
    files.putFile("/old.vdb", oldBytes);
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(files.open("/old.vdb", OpenMode::ReadOnly, file).ok());
    ASSERT_TRUE(attachExtractFile(store, std::move(file)).ok());
    host.group = 1;
    readExtractDataAndReport(store, store.ioStatus, host.group, 3);
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(shownFirstValue(), "Post 3");
    EXPECT_EQ(files.fileBytes("/old.vdb"), oldBytes);
    readExtractRecordAndReport(store, store.ioStatus, host.group, 6);
    EXPECT_EQ(shownFirstValue(), "Post 2");
    readExtractRecordAndReport(store, store.ioStatus, host.group, 99);
    EXPECT_EQ(boxes.texts().back(), "Problem i databasen - henvisning til blok 99 uden for databasen (i ReadRecord_x)");
}

}  // namespace
}  // namespace vurn
