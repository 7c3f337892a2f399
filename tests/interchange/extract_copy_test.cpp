// The copy of an extract on in-memory files: a run of households with their persons copied into
// a new database, the cross links rebuilt, the new file whole; and every failure of a read or a
// write stops the copy with the side that failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interchange/extract_copy.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/data_check.h"
#include "store/store_fixture.h"

namespace vurn::test {
namespace {

constexpr int kMain = 1;
constexpr int kHouseholds = 2;
constexpr int kPersons = 3;
const std::string kSourcePath = "/data/old.vdb";

class CountingProgress : public ExtractProgress {
public:
    void step(std::int32_t, std::int32_t total) override { lastTotal = total; ++steps; }
    void childrenPass(std::int32_t total) override { childrenPassTotal = total; }
    int steps = 0;
    std::int32_t lastTotal = 0;
    std::int32_t childrenPassTotal = -1;  // -1: the children's pass never began
};

// A household's remark long enough to need two continuation blocks.
std::string longRemark() {
    std::string remark;
    for (int k = 0; remark.size() < 1100; ++k) remark += "Bem\xE6rkning " + std::to_string(k) + " ";
    remark.pop_back();  // a value keeps no trailing blank
    return remark;
}

// The source: three households (H1 with a remark spread over two continuation blocks) and six
// persons whose list order keeps each household's persons together while their blocks do not:
//   H1 (block 6): P1 (9), P2 (12)      H2 (7): P3 (10), P4 (14), P5 (11)      H3 (8): P6 (13)
// and a fourth household (15) without persons.
class ExtractCopyTest : public StoreTest {
protected:
    ExtractCopyTest() {
        host.formDefinition = makeForm({{"Hoved", {{"Nr", "", ""}}, 0},
                                        {"Hus", {{"Adresse", "", ""}, {"Bem", "", ""}}, kPersons},
                                        {"Person", {{"Navn", "", ""}, {"Alder", "", ""}}, -kHouseholds}});
        StoreFileBuilder old(3);
        old.list(kMain, {5}, {postText({"K1"})});
        households = {postText({"Vestergade 1", longRemark()}), postText({"Torvet 2", "x"}),
                      postText({"Mark 3", ""}), postText({"Skolen", "uden personer"})};
        old.list(kHouseholds, {6, 7, 8, 15}, households);
        old.block(6).lkData() = 16;
        old.continuation(16, 6, 17, households[0].substr(488, 488));
        old.continuation(17, 6, 0, households[0].substr(976));
        persons = {postText({"Hans", "40"}), postText({"Maren", "38"}), postText({"Niels", "61"}),
                   postText({"Ane", "59"}),  postText({"Peder", "12"}), postText({"Kirsten", "7"})};
        old.list(kPersons, {9, 12, 10, 14, 11, 13}, persons);
        linkRun(old, 6, {9, 12});
        linkRun(old, 7, {10, 14, 11});
        linkRun(old, 8, {13});
        sourceBytes = old.bytes();
        files.putFile(kSourcePath, sourceBytes);
    }

    static void linkRun(StoreFileBuilder& file, std::int32_t parent, const std::vector<std::int32_t>& children) {
        file.block(parent).lkX() = children.front();
        file.block(parent).nrX() = static_cast<std::int32_t>(children.size());
        for (std::size_t k = 0; k < children.size(); ++k) {
            file.block(children[k]).lkX() = parent;
            file.block(children[k]).nrX() = static_cast<std::int32_t>(k + 1);
        }
    }

    // The new file created and the source attached on unit 8.
    void openBoth() {
        createFile();
        std::unique_ptr<BlockFile> file;
        ASSERT_TRUE(files.open(kSourcePath, OpenMode::ReadOnly, file).ok());
        ASSERT_TRUE(attachExtractFile(store, std::move(file)).ok());
    }

    Status copy(int group, std::int32_t first, std::int32_t last) {
        return copyExtract(store, ExtractRun{group, first, last}, progress, result);
    }

    // The blocks of part p's posts in the new file, in list order (a walk bounded by the file).
    std::vector<std::int32_t> newBlocks(int part) {
        const std::vector<RecordBlock> all = decodeFile(fileBytes());
        std::vector<std::int32_t> blocks;
        for (std::int32_t b = all.at(static_cast<std::size_t>(part)).link();
             b > 0 && static_cast<std::size_t>(b) <= all.size() && blocks.size() < all.size();
             b = all[static_cast<std::size_t>(b - 1)].next()) {
            blocks.push_back(b);
        }
        return blocks;
    }
    std::vector<RecordBlock> newPosts(int part) {
        const std::vector<RecordBlock> all = decodeFile(fileBytes());
        std::vector<RecordBlock> posts;
        for (std::int32_t b : newBlocks(part)) posts.push_back(all[static_cast<std::size_t>(b - 1)]);
        return posts;
    }

    // The whole-file check finds nothing to repair, and the independent reader no fault.
    void expectWhole() {
        EXPECT_EQ(fileProblems(fileBytes()), "");
        bool whole = false;
        std::vector<std::int32_t> counts;
        ASSERT_TRUE(analyseWholeFile(databaseBlocks(store.database), host.formDefinition, false, whole, counts).ok());
        EXPECT_TRUE(whole);
    }

    std::vector<std::string> households;
    std::vector<std::string> persons;
    std::string sourceBytes;
    CountingProgress progress;
    ExtractCopy result;
};

std::vector<std::string> cut(const std::vector<std::string>& texts, std::size_t from, std::size_t count) {
    return {texts.begin() + static_cast<std::ptrdiff_t>(from), texts.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST_F(ExtractCopyTest, HouseholdsWithoutPersonsNeedNoChildrensPass) {
    openBoth();
    ASSERT_TRUE(copy(kHouseholds, 4, 4).ok());
    EXPECT_EQ(partTexts(fileBytes(), kHouseholds), cut(households, 3, 1));
    EXPECT_TRUE(partTexts(fileBytes(), kPersons).empty());
    EXPECT_EQ(progress.childrenPassTotal, -1);
    EXPECT_EQ(result.posts, 1);
    EXPECT_EQ(result.children, 0);
    expectWhole();
}

TEST_F(ExtractCopyTest, ThreePersonsInScatteredBlocksFollowTheirHouseholdWithRebuiltLinks) {
    openBoth();
    ASSERT_TRUE(copy(kHouseholds, 2, 3).ok());
    EXPECT_EQ(partTexts(fileBytes(), kHouseholds), cut(households, 1, 2));
    EXPECT_EQ(partTexts(fileBytes(), kPersons), cut(persons, 2, 4));
    const std::vector<std::int32_t> parents = newBlocks(kHouseholds);
    const std::vector<std::int32_t> children = newBlocks(kPersons);
    ASSERT_EQ(parents.size(), 2u);
    ASSERT_EQ(children.size(), 4u);
    const std::vector<RecordBlock> parentPosts = newPosts(kHouseholds);
    const std::vector<RecordBlock> childPosts = newPosts(kPersons);
    EXPECT_EQ(parentPosts[0].lkX(), children[0]);
    EXPECT_EQ(parentPosts[0].nrX(), 3);
    EXPECT_EQ(parentPosts[1].lkX(), children[3]);
    EXPECT_EQ(parentPosts[1].nrX(), 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(childPosts[static_cast<std::size_t>(k)].lkX(), parents[0]);
        EXPECT_EQ(childPosts[static_cast<std::size_t>(k)].nrX(), k + 1);
    }
    EXPECT_EQ(childPosts[3].lkX(), parents[1]);
    EXPECT_EQ(childPosts[3].nrX(), 1);
    EXPECT_EQ(progress.childrenPassTotal, 2);
    EXPECT_EQ(result.posts, 2);
    EXPECT_EQ(result.children, 4);
    EXPECT_EQ(result.shortRuns, 0);
    expectWhole();
}

TEST_F(ExtractCopyTest, AHouseholdWithContinuationBlocksIsCopiedWhole) {
    openBoth();
    ASSERT_TRUE(copy(kHouseholds, 1, 1).ok());
    ASSERT_EQ(partTexts(fileBytes(), kHouseholds), cut(households, 0, 1));
    EXPECT_GT(households[0].size(), 2u * 488u);
    EXPECT_EQ(partTexts(fileBytes(), kPersons), cut(persons, 0, 2));
    expectWhole();
}

TEST_F(ExtractCopyTest, PersonsCopiedWithoutTheirHouseholdsLoseTheLink) {
    openBoth();
    ASSERT_TRUE(copy(kPersons, 2, 4).ok());
    EXPECT_EQ(partTexts(fileBytes(), kPersons), cut(persons, 1, 3));
    EXPECT_TRUE(partTexts(fileBytes(), kHouseholds).empty());
    for (const RecordBlock& person : newPosts(kPersons)) {
        EXPECT_EQ(person.lkX(), 0);
        EXPECT_EQ(person.nrX(), 0);
    }
    EXPECT_EQ(progress.childrenPassTotal, -1);
    expectWhole();
}

TEST_F(ExtractCopyTest, AChildCountBeyondTheRunCopiesTheRunAndCountsWhatWasCopied) {
    StoreFileBuilder old(3);
    old.list(kHouseholds, {5}, {postText({"Torvet", ""})});
    old.list(kPersons, {6, 7}, {postText({"Hans", "1"}), postText({"Fremmed", "2"})});
    linkRun(old, 5, {6});
    old.block(5).nrX() = 5;  // damage: the household claims five persons
    files.putFile(kSourcePath, old.bytes());
    openBoth();
    ASSERT_TRUE(copy(kHouseholds, 1, 1).ok());
    EXPECT_EQ(partTexts(fileBytes(), kPersons), (std::vector<std::string>{postText({"Hans", "1"})}));
    EXPECT_EQ(newPosts(kHouseholds)[0].nrX(), 1);
    EXPECT_EQ(result.shortRuns, 1);
    expectWhole();
}

// The part head may still count posts deleted since: "all 9" copies the four there are.
TEST_F(ExtractCopyTest, ARunPastThePartsEndEndsWithItsLastPost) {
    openBoth();
    ASSERT_TRUE(copy(kHouseholds, 3, 9).ok());
    EXPECT_EQ(partTexts(fileBytes(), kHouseholds), cut(households, 2, 2));
    EXPECT_EQ(result.posts, 2);
    expectWhole();
}

TEST_F(ExtractCopyTest, ARunBeginningPastThePartsEndIsRefusedAsTheSourcesFault) {
    openBoth();
    const Status s = copy(kHouseholds, 5, 9);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(result.sourceFailed);
    EXPECT_TRUE(partTexts(fileBytes(), kHouseholds).empty());
}

// Every read, write and sync of the copy fails in turn: the copy stops and says which file
// failed, or, where the store got past the failure on its own, it ends with the whole run copied
// and the file whole; a lost post is never reported as a success, and the source never changes.
TEST_F(ExtractCopyTest, EachFailingCallStopsTheCopy) {
    openBoth();
    files.plan({});
    ASSERT_TRUE(copy(kHouseholds, 1, 3).ok());
    const int calls = files.callCount();
    bool sawSource = false;
    bool sawTarget = false;
    for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE("call " + std::to_string(k));
        disconnectDatabase(store.database).ignoreError();
        createFile();
        std::unique_ptr<BlockFile> file;
        ASSERT_TRUE(files.open(kSourcePath, OpenMode::ReadOnly, file).ok());
        ASSERT_TRUE(attachExtractFile(store, std::move(file)).ok());
        files.plan({.failCall = k});
        const bool copied = copy(kHouseholds, 1, 3).ok();
        files.plan({});
        if (copied) {
            EXPECT_EQ(partTexts(fileBytes(), kHouseholds), cut(households, 0, 3));
            EXPECT_EQ(partTexts(fileBytes(), kPersons), persons);
            expectWhole();
        } else {
            (result.sourceFailed ? sawSource : sawTarget) = true;
        }
        EXPECT_EQ(files.fileBytes(kSourcePath), sourceBytes);
    }
    EXPECT_TRUE(sawSource);
    EXPECT_TRUE(sawTarget);
}

}  // namespace
}  // namespace vurn::test
