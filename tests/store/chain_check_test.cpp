// The chain check at a group's first opening: the walk of the group's part, the deletions of
// what a part may hold only once, the end marker mended, the count corrected, and the progress
// it reports, on files built block by block and without any window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "store/base_io.h"
#include "store/chain_check.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;
using test::postText;

// Every report of the walk, in order: (posts walked, total).
class ProgressSpy : public ChainCheckProgress {
public:
    void walked(int walked, int total) override { calls.emplace_back(walked, total); }
    std::vector<std::pair<int, int>> calls;
};

class ChainCheck : public test::StoreTest {
protected:
    // Data groups 1..3 in the transcription's file; the documentation group 4 and the user group
    // 5 in the project base.
    ChainCheck() { host.formDefinition = test::plainForm(3, 4); }

    // A transcription file: one post in part 1 (block 5), three in part 2 (6, 7, 8).
    static StoreFileBuilder transcription() {
        StoreFileBuilder file(3);
        file.list(1, {5}, {postText({"Sogn"})});
        file.list(2, {6, 7, 8}, {postText({"A"}), postText({"B"}), postText({"C"})});
        return file;
    }
    void check(int group) { checkGroupChain(store, group, progress); }
    std::vector<std::string> texts(int part) const { return test::partTexts(fileBytes(), part); }

    ProgressSpy progress;
};

TEST_F(ChainCheck, ASoundChainIsWalkedWithoutAWordOrAWrite) {
    const StoreFileBuilder file = transcription();
    openFile(file.bytes());
    check(2);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fileBytes(), file.bytes());
    EXPECT_EQ(store.cursors.at(2).recordCount, 3);
    EXPECT_EQ(progress.calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(ChainCheck, ABrokenEndIsMarkedAndTheCountFollowsTheWalk) {
    struct Case {
        const char* name;
        std::int32_t brokenPost;  // the post whose next link is broken
        std::int32_t next;        // what it holds
        int walked;               // the posts the walk reaches, the part's count afterwards
    };
    const Case cases[] = {
        {"last post's next is 0", 8, 0, 3},
        {"last post's next names another part's head", 8, -2, 3},
        {"last post's next names the header", 8, 1, 3},
        {"middle post's next is 0: the walk ends there", 7, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFileBuilder file = transcription();
        file.block(c.brokenPost).next() = c.next;
        boxes.clear();
        openFile(file.bytes());
        check(2);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Slutmarkering repareret"});
        const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
        EXPECT_EQ(blocks.at(static_cast<std::size_t>(c.brokenPost - 1)).next(), -3);
        EXPECT_EQ(blocks.at(2).nSeq(), c.walked);
        EXPECT_EQ(store.cursors.at(2).recordCount, c.walked);
        EXPECT_EQ(static_cast<int>(texts(2).size()), c.walked);
        closeBase(store);
    }
}

// A link into another part's list: the walk stops where it leaves its own part, mends that
// post's next alone and says so once; no post of the other part is deleted, renumbered or
// written (before, group 1's walk took the persons for its own second records and deleted them
// one by one). Every block but the one mended keeps its bytes.
TEST_F(ChainCheck, ALinkIntoAnotherPartEndsTheWalkThereAndTouchesNothingOfThatPart) {
    struct Case {
        const char* name;
        int group;
        std::int32_t block;      // the block whose link is damaged
        std::int32_t link;       // its next (its head link, for a part head) becomes this
        std::int32_t mended;     // the post whose next becomes the end marker; 0: nothing is written
        std::vector<std::string> boxes;
        std::vector<std::string> partOne;
        std::vector<std::string> partTwo;
    };
    const std::vector<std::string> sogn = {postText({"Sogn"})};
    const std::vector<std::string> persons = {postText({"A"}), postText({"B"}), postText({"C"})};
    const Case cases[] = {
        {"group 1's record names the first person", 1, 5, 6, 5, {"Slutmarkering repareret"}, sogn, persons},
        {"group 1's record names the last person", 1, 5, 8, 5, {"Slutmarkering repareret"}, sogn, persons},
        {"a person names group 1's record", 2, 7, 5, 7, {"Slutmarkering repareret"}, sogn,
         {postText({"A"}), postText({"B"})}},
        {"group 1's head names the first person: left to the whole-file check", 1, 2, 6, 0, {}, persons, persons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFileBuilder file = transcription();
        if (c.block <= 4) {
            file.head(c.block - 1).link() = c.link;
        } else {
            file.block(c.block).next() = c.link;
        }
        const std::vector<RecordBlock> before = test::decodeFile(file.bytes());
        boxes.clear();
        openFile(file.bytes());
        check(c.group);
        EXPECT_EQ(boxes.texts(), c.boxes);
        const std::vector<RecordBlock> after = test::decodeFile(fileBytes());
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            const auto b = static_cast<std::int32_t>(k + 1);
            if (b == c.mended) {
                EXPECT_EQ(after[k].next(), -(partOfGroup(host.formDefinition, c.group) + 1));
                continue;
            }
            // A count the walk corrected in its own head is the one other change allowed.
            if (b == partOfGroup(host.formDefinition, c.group) + 1) continue;
            EXPECT_EQ(after[k].words, before[k].words) << "block " << b;
            EXPECT_EQ(after[k].text, before[k].text) << "block " << b;
        }
        EXPECT_EQ(texts(1), c.partOne);
        EXPECT_EQ(texts(2), c.partTwo);
        closeBase(store);
    }
}

// A post whose prev alone is damaged names no other part's post: it is the part's own, and the
// walk goes on through it as through any other.
TEST_F(ChainCheck, APostWhosePrevAloneIsDamagedStaysInItsPart) {
    StoreFileBuilder file = transcription();
    file.block(7).prev() = 5;
    openFile(file.bytes());
    check(2);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fileBytes(), file.bytes());
    EXPECT_EQ(store.cursors.at(2).recordCount, 3);
}

TEST_F(ChainCheck, AWrongCountInTheHeadIsCorrectedSilently) {
    StoreFileBuilder file = transcription();
    file.head(2).nSeq() = 5;
    openFile(file.bytes());
    check(2);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(test::decodeFile(fileBytes()).at(2).nSeq(), 3);
    EXPECT_EQ(store.cursors.at(2).recordCount, 3);
    EXPECT_EQ(test::fileProblems(fileBytes()), "");
    // The walk reported against the count the head held.
    EXPECT_EQ(progress.calls.back(), std::make_pair(3, 5));
}

TEST_F(ChainCheck, ASecondRecordOfGroupOneIsDeletedAndTheWalkStartsOver) {
    StoreFileBuilder file(3);
    file.list(1, {5, 6}, {postText({"Sogn"}), postText({"Andet sogn"})});
    openFile(file.bytes());
    check(1);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().front(), "Jeg reparerer databasen - intern fejl");
    EXPECT_EQ(texts(1), std::vector<std::string>{postText({"Sogn"})});
    EXPECT_EQ(store.cursors.at(1).recordCount, 1);
    EXPECT_EQ(test::fileProblems(fileBytes(), true), "");
    // The deletion leaves the head's count to the walk that starts over: it corrects it.
    EXPECT_EQ(progress.calls, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 2}}));
    EXPECT_EQ(test::decodeFile(fileBytes()).at(1).nSeq(), 1);
}

TEST_F(ChainCheck, ASecondDocumentationOfOneTranscriptionIsDeleted) {
    StoreFileBuilder file(2);
    file.list(1, {4, 5, 6},
              {postText({"AAAA1111", "Ribe"}), postText({"BBBB2222", "Tved"}), postText({"AAAA1111", "Anden"})});
    files.putFile(host.start + host.projectBase + ".vdb", file.bytes());
    ASSERT_TRUE(openBase(store, 3, host.projectBase, true, "O"));
    check(host.formDefinition.docGroup);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().front(), "Dobbelt dokumentation for AAAA1111 fjernes");
    const std::vector<std::string> kept = test::partTexts(files.fileBytes(host.start + host.projectBase + ".vdb"), 1);
    EXPECT_EQ(kept, (std::vector<std::string>{postText({"AAAA1111", "Ribe"}), postText({"BBBB2222", "Tved"})}));
    EXPECT_EQ(store.cursors.at(host.formDefinition.docGroup).recordCount, 2);
}

TEST_F(ChainCheck, ARepairThatCannotBeWrittenIsSaidSoAndLeftForTheNextOpening) {
    StoreFileBuilder file = transcription();
    file.block(8).next() = 0;
    openFile(file.bytes());
    files.plan({.failWrite = 1, .failLaterWrites = true});
    check(2);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Reparationen lykkedes ikke"});
    EXPECT_EQ(test::decodeFile(fileBytes()).at(7).next(), 0);
}

TEST_F(ChainCheck, NothingIsWalkedWithoutAPartOfTheOpenFile) {
    const StoreFileBuilder file = transcription();
    openFile(file.bytes());
    EXPECT_EQ(chainCheckPart(store, 2), 2);
    EXPECT_EQ(chainCheckPart(store, 0), 0);
    closeBase(store);
    EXPECT_EQ(chainCheckPart(store, 2), 0);
    check(2);
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fileBytes(), file.bytes());
}

}  // namespace
}  // namespace vurn
