// Writing posts: append, insert, overwrite, delete, the free list, continuation blocks, the
// repairs of broken list ends, and the index kept right through all of them.
#include <gtest/gtest.h>

#include <random>

#include "core/text.h"
#include "store/base_io.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;
using test::postText;

// The block helpers decode the file's bytes afresh at each call, so a test sees what was written
// and not what the store holds in memory. Values go in through write, which fills the fields of
// the host's group and then saves; 0 means saved. The tests finish with expectSound where the
// change must leave the whole file consistent.
class WritePosts : public test::StoreTest {
protected:
    // One part of two fields: block 1 is the header and block 2 the part's head, so the first post
    // of a new file gets block 3. The block numbers in the tests rest on this.
    WritePosts() { host.formDefinition = test::plainForm(1, 2); }
    void create() { createFile(); }
    std::vector<RecordBlock> blocks() const { return test::decodeFile(fileBytes()); }
    // Blocks are numbered from 1 and the vector from 0: block 2 is element 1. A number outside the
    // file throws in at().
    RecordBlock blockAt(std::int32_t n) const { return blocks().at(static_cast<std::size_t>(n - 1)); }
    std::vector<std::string> texts() const { return test::partTexts(fileBytes(), 1); }
    std::int32_t write(SaveKind kind, const std::vector<std::string>& values) {
        setValues(host.group, values);
        return save(kind);
    }
    void expectSound() const { EXPECT_EQ(test::fileProblems(fileBytes()), ""); }
};

TEST_F(WritePosts, AppendsUseNewBlocksAndADeletedBlockIsUsedAgain) {
    create();
    EXPECT_EQ(append(1, {"A"}), 3);
    EXPECT_EQ(append(1, {"B"}), 4);
    EXPECT_EQ(append(1, {"C"}), 5);
    const RecordBlock head = blockAt(2);
    // The head names the first and last post, here 3 and 5, and -2 stands at both outer ends of
    // the list.
    EXPECT_EQ(head.link(), 3);
    EXPECT_EQ(head.lkLast(), 5);
    EXPECT_EQ(head.nSeq(), 3);
    EXPECT_EQ(blockAt(3).prev(), -2);
    EXPECT_EQ(blockAt(5).next(), -2);
    EXPECT_EQ(store.cursors.at(1).recordCount, 3);

    EXPECT_TRUE(deleteDataAndReport(store, host.group, 2));
    EXPECT_EQ(texts(), (std::vector<std::string>{postText({"A", ""}), postText({"C", ""})}));
    // B's block 4 is now the first free one, and C in block 5 has moved up from number 3 to 2.
    EXPECT_EQ(blockAt(1).free(), 4);
    EXPECT_EQ(blockAt(5).seq(), 2);
    EXPECT_EQ(blockAt(2).nSeq(), 3);  // a delete leaves n_seq as it was
    EXPECT_EQ(store.cursors.at(1).recordCount, 2);
    // The free block is taken before the file grows: D gets 4, not 6. It makes three posts again,
    // which n_seq already says, so n_seq stays at 3.
    EXPECT_EQ(append(1, {"D"}), 4);
    EXPECT_EQ(blockAt(2).nSeq(), 3);
    expectSound();
}

TEST_F(WritePosts, DeletingTheOnlyPostLeavesTheEndMarkerAndAppendStartsAgain) {
    create();
    append(1, {"A"});
    store.cursors.at(1).recordCount = 1;
    EXPECT_TRUE(deleteDataAndReport(store, host.group, 1));
    // With no posts left, both links of the head carry the end marker -2 instead of a block
    // number.
    EXPECT_EQ(blockAt(2).link(), -2);
    EXPECT_EQ(blockAt(2).lkLast(), -2);
    EXPECT_EQ(blockAt(2).nSeq(), 1);
    EXPECT_EQ(store.cursors.at(1).recordCount, 0);
    // Block 3 was freed by the delete and is used again, now as first and last post at once, so
    // both its links are -2.
    EXPECT_EQ(append(1, {"B"}), 3);
    EXPECT_EQ(blockAt(3).prev(), -2);
    EXPECT_EQ(blockAt(3).next(), -2);
    EXPECT_EQ(blockAt(2).link(), 3);
    EXPECT_EQ(blockAt(2).nSeq(), 1);
    expectSound();
}

TEST_F(WritePosts, DeleteFirstMiddleAndLast) {
    for (int victim = 1; victim <= 3; ++victim) {
        SCOPED_TRACE(victim);
        // Each round starts from a new file, so one victim's delete cannot hide a mistake in the
        // next.
        create();
        for (const char* v : {"A", "B", "C"}) append(1, {v});
        EXPECT_TRUE(deleteDataAndReport(store, host.group, victim));
        std::vector<std::string> expected;
        for (const char* v : {"A", "B", "C"}) {
            // Victim 2 gives 'A' + 1 = 'B', which is left out, and A and C are expected in that
            // order.
            if (std::string(v) != std::string(1, static_cast<char>('A' + victim - 1))) expected.push_back(postText({v, ""}));
        }
        EXPECT_EQ(texts(), expected);
        expectSound();
        EXPECT_TRUE(closeBase(store));
    }
    // Posts are numbered from 1, so there is no post 0 to delete; the loop has also closed the
    // base by now.
    EXPECT_FALSE(deleteDataAndReport(store, host.group, 0));
}

TEST_F(WritePosts, InsertAtFirstMiddleAndLastPosition) {
    for (std::int32_t before = 1; before <= 3; ++before) {
        SCOPED_TRACE(before);
        create();
        for (const char* v : {"A", "B", "C"}) append(1, {v});
        // Reading a post makes it the current one, and insertBefore puts the new post in front of
        // the current post.
        readValues(1, before);
        EXPECT_EQ(write(SaveKind::insertBefore, {"new"}), 0);
        EXPECT_EQ(store.cursors.at(1).seq, before);
        std::vector<std::string> expected{postText({"A", ""}), postText({"B", ""}), postText({"C", ""})};
        // With before = 2 the new text goes to element 1: A, new, B, C. C is therefore number 4 in
        // every round.
        expected.insert(expected.begin() + (before - 1), postText({"new", ""}));
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(blockAt(2).nSeq(), 4);
        EXPECT_EQ(readValues(1, before)[0], "new");
        EXPECT_EQ(readValues(1, 4)[0], "C");
        expectSound();
        EXPECT_TRUE(closeBase(store));
    }
}

TEST_F(WritePosts, InsertBeforeFirstMovesTheHeadLink) {
    create();
    append(1, {"A"});
    readValues(1, 1);
    write(SaveKind::insertBefore, {"B"});
    // A has block 3 and B the new block 4. The head must point to 4, and A becomes number 2 with a
    // prev that names B's block instead of the end marker.
    EXPECT_EQ(blockAt(2).link(), 4);
    EXPECT_EQ(blockAt(4).prev(), -2);
    EXPECT_EQ(blockAt(3).seq(), 2);
    EXPECT_EQ(blockAt(3).prev(), 4);
}

TEST_F(WritePosts, SaveKindsChooseAppendInsertOrOverwrite) {
    create();
    // No current post: the insert has nothing to go in front of.
    store.cursors.at(1).currentPost = 0;
    write(SaveKind::insertBefore, {"A"});  // insert with no current post appends
    write(SaveKind::insertBefore, {"B"});  // inserted before A, the current post
    // The list is now B, A. The overwrites turn B into C and A into K, each after a read that
    // makes its post current.
    readValues(1, 1);
    write(SaveKind::overwrite, {"C"});
    readValues(1, 2);
    write(SaveKind::overwrite, {"K"});
    store.cursors.at(1).currentPost = -2;  // an end marker left by a search that did not find its number
    write(SaveKind::append, {"E"});
    EXPECT_EQ(texts(), (std::vector<std::string>{postText({"C", ""}), postText({"K", ""}), postText({"E", ""})}));
    expectSound();
}

TEST_F(WritePosts, RoundTripsOfLongValuesAndEveryByte) {
    host.formDefinition = test::plainForm(1, 3);
    create();
    std::string bytes;
    // Starts at 1 because a NUL ends each value in the packed text and so cannot be part of one.
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    struct Case {
        std::vector<std::string> values;
        std::size_t continuations;
    };
    // Packed lengths: values, a NUL after each, one more NUL; 488 characters fit the first block.
    const Case cases[] = {
        {{"", "", ""}, 0},
        {{std::string(482, 'q')}, 0},  // 482 + 1 + 2 + 2 + 1 = 488
        {{std::string(483, 'q')}, 1},  // 489
        {{bytes, bytes + "x", "y"}, 1},
        {{std::string(2000, 'a'), std::string(2000, '\xE6'), std::string(996, 'b')}, 10},  // 5000
        {{std::string(2000, 'z'), "", ""}, 4},
    };
    for (const Case& c : cases) {
        const std::int32_t post = append(1, c.values);
        std::size_t continuations = 0;
        // The chain starts at the post's lkData and ends at the first link that is not positive.
        // Each continuation must name the post's own block as its owner, not the continuation
        // before it.
        for (std::int32_t b = blockAt(post).lkData(); b > 0; b = blockAt(b).nextContinuation()) {
            ++continuations;
            EXPECT_EQ(blockAt(b).owner(), post);
        }
        EXPECT_EQ(continuations, c.continuations) << c.values[0].size();
    }
    // The posts are read back only after the last append, so a later post that spoiled an earlier
    // one's chain would show here.
    std::int32_t k = 0;
    for (const Case& c : cases) {
        const std::vector<std::string> back = readValues(1, ++k);
        // Only the fields given in the case are compared, trimmed on the right as blanks at the
        // end do not count.
        for (std::size_t f = 0; f < c.values.size(); ++f) EXPECT_EQ(back[f], std::string(trimRight(c.values[f]))) << k;
    }
    expectSound();
}

TEST_F(WritePosts, TooLongAPostIsRefusedAndNothingIsWritten) {
    host.formDefinition = test::plainForm(1, 3);
    create();
    append(1, {"A"});
    const std::string before = fileBytes();
    // 2000 + 2000 + 1000 characters, a NUL after each and one more make 5004, four over the limit.
    // The length has to be found before the first write, as the file must stay the same byte for
    // byte.
    EXPECT_NE(write(SaveKind::append, {std::string(2000, 'a'), std::string(2000, 'b'), std::string(1000, 'c')}), 0);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Posten er for lang - den fylder 5004 tegn, men h\xF8jst 5000 tegn kan gemmes. Posten er ikke gemt"});
}

TEST_F(WritePosts, OverwriteWritesTheNewTextBeforeFreeingTheOld) {
    create();
    append(1, {std::string(1500, 'a')});  // 3 continuation blocks: 4, 5, 6
    append(1, {"B"});                      // 7
    readValues(1, 1);
    EXPECT_EQ(write(SaveKind::overwrite, {std::string(600, 'c')}), 0);
    // The new text needs 600 + 1 + 2 + 1 = 604 characters, so one continuation. It goes to the new
    // block 8 because 4, 5 and 6 still hold the old text while it is written; freed first, one of
    // them would have been taken.
    EXPECT_EQ(blockAt(3).lkData(), 8);
    EXPECT_EQ(blockAt(1).free(), 6);
    EXPECT_EQ(readValues(1, 1)[0], std::string(600, 'c'));
    EXPECT_EQ(readValues(1, 2)[0], "B");
    expectSound();
    EXPECT_EQ(test::fileProblems(fileBytes(), false), "");
}

TEST_F(WritePosts, AFailedSaveKeepsTheRecordMarkedModified) {
    create();
    store.cursors.at(1).modified = true;
    // The first write fails. The mark must survive it, or the user's unsaved text would pass for
    // saved; the same save without the fault then clears it.
    files.plan({.failWrite = 1});
    EXPECT_NE(write(SaveKind::append, {"A"}), 0);
    EXPECT_TRUE(store.cursors.at(1).modified);
    files.plan({});
    EXPECT_EQ(write(SaveKind::append, {"A"}), 0);
    EXPECT_FALSE(store.cursors.at(1).modified);
}

TEST_F(WritePosts, BrokenListEndsAreRepairedWithAWarning) {
    struct Case {
        const char* damage;
        std::int32_t value;  // the next of the last post
        SaveKind kind;
    };
    const Case cases[] = {{"next names the part head", 2, SaveKind::append}, {"next names another part's head", 3, SaveKind::append},
                          {"next beyond last", 50, SaveKind::append},         {"next back to the first post", 4, SaveKind::append},
                          {"next to itself", 6, SaveKind::append},            {"insert: next names the head", 2, SaveKind::insertBefore},
                          {"insert: next back into the list", 4, SaveKind::insertBefore}};
    // Two parts put the heads in blocks 2 and 3, and the posts A, B and C in 4, 5 and 6. The
    // values in the cases are chosen from these numbers.
    host.formDefinition = test::plainForm(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file(2);
        file.list(1, {4, 5, 6}, {postText({"A", ""}), postText({"B", ""}), postText({"C", ""})});
        file.block(6).next() = c.value;
        openFile(file.bytes());
        boxes.clear();
        // An insert needs a current post, here the first, while the damage sits at the last.
        if (c.kind == SaveKind::insertBefore) readValues(1, 1);
        // The part's index is emptied and marked unsound just before the save, so the save starts
        // without a usable one.
        store.database.index.at(1) = PartIndex{};
        store.database.index.at(1).unsound = true;
        EXPECT_EQ(write(c.kind, {"N"}), 0);
        // A last post that names itself is mended without a box; the other damages each give one
        // warning, worded for append or insert.
        const bool selfLoop = c.value == 6;
        const std::string expectedBox(c.kind == SaveKind::insertBefore ? message::kBrokenEndInsert : message::kBrokenEndAppend);
        EXPECT_EQ(boxes.texts(), selfLoop ? std::vector<std::string>{} : std::vector<std::string>{expectedBox});
        EXPECT_EQ(texts().size(), 4u);
        expectSound();
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
    }
}

TEST_F(WritePosts, ANewChildPostNamesItsParentsCurrentPost) {
    host.formDefinition = test::makeForm({{"Hus", {{"Adresse", "", ""}}, 2}, {"Person", {{"Navn", "", ""}}, -1}});
    create();
    // The house just appended is the current post of its group, so the person gets its block in
    // lkX and its number, 1, in nrX. The append fills the child's side only: the house's own lkX
    // is still 0.
    const std::int32_t house = append(1, {"Ribe"});
    const std::int32_t person = append(2, {"Hansen"});
    EXPECT_EQ(blockAt(person).lkX(), house);
    EXPECT_EQ(blockAt(person).nrX(), 1);
    EXPECT_EQ(blockAt(house).lkX(), 0);
}

// An import into the child group alone: with no current parent the post is no child, and the
// whole-file check finds nothing to mend.
TEST_F(WritePosts, AChildPostWithoutACurrentParentIsNoChild) {
    host.formDefinition = test::makeForm({{"Hus", {{"Adresse", "", ""}}, 2}, {"Person", {{"Navn", "", ""}}, -1}});
    create();
    const std::int32_t person = append(2, {"Hansen"});
    EXPECT_EQ(blockAt(person).lkX(), 0);
    EXPECT_EQ(blockAt(person).nrX(), 0);
    expectSound();
}

// Random appends, inserts, overwrites and deletes against a plain list: after each the file is
// sound, its list is the model, and READ_DATA through the index reads the model's posts.
TEST_F(WritePosts, IndexStaysRightThroughRandomChanges) {
    create();
    // A fixed seed makes every run take the same steps, so a failure at a given step can be
    // repeated.
    std::mt19937 random(20240607);
    std::vector<std::string> model;
    int serial = 0;
    for (int step = 0; step < 300; ++step) {
        const int op = static_cast<int>(random() % 4);
        // The serial number makes each value unique, so a read of the wrong post cannot match by
        // chance. Up to 1299 more characters make posts both with and without continuation blocks.
        const std::string value = "v" + decimal(++serial) + std::string(random() % 1300, 'x');
        const auto count = static_cast<std::int32_t>(model.size());
        // A post number from 1 to count, or 0 when the list is empty; then the step appends
        // whatever op says.
        const std::int32_t at = count == 0 ? 0 : static_cast<std::int32_t>(random() % count) + 1;
        if (op == 0 || count == 0) {
            append(1, {value});
            model.push_back(value);
        } else if (op == 1) {
            readValues(1, at);
            ASSERT_EQ(write(SaveKind::insertBefore, {value}), 0);
            model.insert(model.begin() + (at - 1), value);
        } else if (op == 2) {
            readValues(1, at);
            ASSERT_EQ(write(SaveKind::overwrite, {value}), 0);
            model[static_cast<std::size_t>(at - 1)] = value;
        } else {
            ASSERT_TRUE(deleteDataAndReport(store, host.group, at));
            model.erase(model.begin() + (at - 1));
        }
        ASSERT_TRUE(store.database.index.at(1).trusted) << step;
        // With three posts k is 0 to 3. At 0 nothing is read, so some changes follow each other
        // without a read between them.
        const auto k = static_cast<std::int32_t>(random() % (model.size() + 1));
        if (k > 0) {
            ASSERT_EQ(readValues(1, k)[0], model[static_cast<std::size_t>(k - 1)]) << step;
        }
    }
    std::vector<std::string> expected;
    for (const std::string& v : model) expected.push_back(postText({v, ""}));
    EXPECT_EQ(texts(), expected);
    expectSound();
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(WritePosts, ParentWithThreeChildrenIsDeletedWithThem) {
    host.formDefinition = test::makeForm({{"Hus", {{"Adresse", "", ""}}, 2}, {"Person", {{"Navn", "", ""}}, -1}});
    create();
    append(1, {"Ribe"});
    for (const char* name : {"Hansen", "Jensen", "Madsen"}) append(2, {name});
    ListCheckResult run;
    // Run from Madsen, the last child appended, the check still counts all three children of Ribe.
    listCheckAndReport(store, store.cursors.at(2).currentPost, host.group, run);
    EXPECT_EQ(run.count, 3);
    const std::int32_t ho = append(1, {"Ho"});
    const std::int32_t olsen = append(2, {"Olsen"});
    // The result object is used again, so the parent of the first run is cleared before the check
    // of Olsen's list.
    run.parent = 0;
    listCheckAndReport(store, olsen, host.group, run);

    // The delete works on the host's group, and the last append was to the children's group.
    host.group = 1;
    EXPECT_TRUE(deleteDataAndReport(store, host.group, 1));
    EXPECT_EQ(test::partTexts(fileBytes(), 1), std::vector<std::string>{postText({"Ho"})});
    EXPECT_EQ(test::partTexts(fileBytes(), 2), std::vector<std::string>{postText({"Olsen"})});
    // Ho and Olsen keep their blocks and name each other. Olsen was child post 4 and is 1 after
    // the three before it went, so Ho's nrX must have followed.
    EXPECT_EQ(blockAt(ho).lkX(), olsen);
    EXPECT_EQ(blockAt(ho).nrX(), 1);
    EXPECT_EQ(blockAt(olsen).lkX(), ho);
    EXPECT_EQ(test::fileProblems(fileBytes()), "");
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
}  // namespace vurn
