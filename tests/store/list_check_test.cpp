// LISTCHECK: the run of children around a child post and its parent's two words.
#include <gtest/gtest.h>

#include "store/base_io.h"
#include "store/list_check.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;

// Houses 4 (three children 6, 7, 8) and 5 (child 9) in part 1; the children in part 2.
class ListCheck : public test::StoreTest {
protected:
    ListCheck() {
        host.formDefinition = test::houseAndPersonForm();
        host.group = 2;
    }
    // The bytes are taken from the builder here, so a test must do its damage to the file before
    // this call.
    void open() { openFile(file.bytes()); }
    // Reads the file's present bytes, not the builder, so it shows what the check wrote. Blocks
    // are numbered from 1 and the decoded list from 0: block 6 is element 5.
    RecordBlock blockAt(std::int32_t n) const { return test::decodeFile(fileBytes()).at(static_cast<std::size_t>(n - 1)); }
    // The parent goes in and comes out through the same field: 0 means that none is given, and
    // afterwards it holds the parent the check settled on.
    ListCheckResult check(std::int32_t post, std::int32_t parent = 0) {
        ListCheckResult r;
        r.parent = parent;
        listCheckAndReport(store, post, host.group, r);
        return r;
    }

    StoreFileBuilder file = test::housesWithPersons();
};

// Entering at the middle child shows that the run is walked both ways: back to 6, on to 8. The
// damaged numbers 1, 1, 3 become 1, 2, 3, and the house's count goes from 2 to 3.
TEST_F(ListCheck, RenumbersTheRunAndSetsTheParentSilently) {
    file.block(7).nrX() = 1;
    file.block(4).nrX() = 2;
    open();
    const ListCheckResult r = check(7);
    EXPECT_EQ(r.first, 6);
    EXPECT_EQ(r.last, 8);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.parent, 4);
    EXPECT_EQ(r.parentSeq, 1);
    EXPECT_EQ(blockAt(6).nrX(), 1);
    EXPECT_EQ(blockAt(7).nrX(), 2);
    EXPECT_EQ(blockAt(8).nrX(), 3);
    EXPECT_EQ(blockAt(4).nrX(), 3);
    EXPECT_EQ(blockAt(4).lkX(), 6);
    EXPECT_TRUE(boxes.texts().empty());
}

// Unlike wrong numbers, a wrong link to the first child is reported. The check starts from the
// last child, so it must walk back to 6 to find that 7 is wrong.
TEST_F(ListCheck, AWrongFirstChildLinkIsCorrectedWithAWarning) {
    file.block(4).lkX() = 7;
    open();
    check(8);
    EXPECT_EQ(blockAt(4).lkX(), 6);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Krydsreference rettet - check Personer i huset"});
}

// Child 9 stands in the same list as 6, 7 and 8 but names house 5, so the run ends where the
// parent link changes and not where the list does.
TEST_F(ListCheck, AChildAfterAnotherParentsRunStartsItsOwnRun) {
    open();
    const ListCheckResult r = check(9);
    EXPECT_EQ(r.first, 9);
    EXPECT_EQ(r.last, 9);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.parentSeq, 2);
}

// The child's own link wins over the given parent: house 4 loses both its words, and the result
// turns to house 5.
TEST_F(ListCheck, AGivenParentThatTheChildDoesNotNameIsCutOff) {
    open();
    const ListCheckResult r = check(9, 4);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Forbindelse afbrudt til Personer i huset p\xE5 grund af fejl - kontroller"});
    EXPECT_EQ(blockAt(4).lkX(), 0);
    EXPECT_EQ(blockAt(4).nrX(), 0);
    EXPECT_EQ(r.parent, 5);
    EXPECT_EQ(r.count, 1);
}

TEST_F(ListCheck, AChildWithoutAParentLinkTakesTheGivenParent) {
    file.block(9).lkX() = 0;
    open();
    const ListCheckResult r = check(9, 5);
    EXPECT_EQ(blockAt(9).lkX(), 5);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ListCheck, NothingHappensWithoutAPostOrWithoutAnyParent) {
    file.block(9).lkX() = 0;
    open();
    const std::string before = fileBytes();
    // Distinct starting values show that post 0 returns before the result is touched; zeros could
    // not tell that from a reset.
    ListCheckResult r{11, 12, 0, 14, 15};
    listCheckAndReport(store, 0, host.group, r);
    EXPECT_EQ(r.first, 11);
    EXPECT_EQ(r.count, 15);
    r = check(9);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(store.ioStatus, 0);
    EXPECT_EQ(fileBytes(), before);
}

// A deletion's check of the run of children names the group the user deletes from: the houses
// when a house goes with its persons, the persons when one person goes.
TEST_F(ListCheck, ADeletionsWarningNamesTheGroupDeletedFrom) {
    struct Case {
        int group;
        std::int32_t seq;
        std::string warning;
    };
    // Both cases meet the same damage in house 4: the first deletes the house itself, the second
    // its person number 2, block 7.
    const Case cases[] = {{1, 1, "Krydsreference rettet - check Hus"},
                          {2, 2, "Krydsreference rettet - check Personer i huset"}};
    file.block(4).lkX() = 7;  // house 4 names its second person as its first
    for (const Case& c : cases) {
        // Each case starts from the damaged bytes again, since the deletion before it has already
        // mended the link.
        open();
        boxes.clear();
        EXPECT_TRUE(deleteDataAndReport(store, c.group, c.seq));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.warning}) << c.group;
        EXPECT_EQ(test::fileProblems(fileBytes()), "") << c.group;
        ASSERT_TRUE(closeBase(store));
    }
}

// Blocks 6, 7 and 8 form a ring with no first or last child. The count of 3 shows that no child is
// counted twice before the walk stops.
TEST_F(ListCheck, WalksAreBoundedOnALoopingList) {
    file.block(8).next() = 6;
    file.block(6).prev() = 8;
    open();
    const ListCheckResult r = check(7);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(store.ioStatus, 0);
}

}  // namespace
}  // namespace vurn
