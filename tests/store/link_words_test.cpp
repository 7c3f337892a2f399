// The link words written outside a save: cross links, the end marker of a list, a part's count.
#include <gtest/gtest.h>

#include <functional>

#include "store/link_words.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

// Houses 4 (children 6, 7, 8) and 5 (child 9), sound unless a test damages them.
class LinkWords : public test::StoreTest {
protected:
    LinkWords() { host.formDefinition = test::houseAndPersonForm(); }
    RecordBlock blockAt(std::int32_t n) const { return test::decodeFile(fileBytes()).at(static_cast<std::size_t>(n - 1)); }

    test::StoreFileBuilder file = test::housesWithPersons();
    const std::string sound = test::housesWithPersons().bytes();
};

TEST_F(LinkWords, ARunOfChildrenAndItsParentAreLinkedAndOnTheDiskWhenTheCallReturns) {
    // As the appends left them: every child names house 4 as child 1; the house names none.
    for (std::int32_t child : {6, 7, 8}) file.block(child).nrX() = 1;
    file.block(4).lkX() = 0;
    file.block(4).nrX() = 0;
    openFile(file.bytes());
    ASSERT_TRUE(writeCrossLinks(store.database, {{6, 4, 1}, {7, 4, 2}, {8, 4, 3}, {4, 6, 3}}).ok());
    EXPECT_EQ(files.pendingWrites(dataPath()), 0u);
    EXPECT_EQ(fileBytes(), sound);  // lk_x and nr_x changed, every other word and the texts as they were
}

TEST_F(LinkWords, TheEndMarkerAndTheCountMendTheirWordOnly) {
    file.block(9).next() = 0;  // the list of persons ends nowhere
    file.head(2).nSeq() = 7;
    openFile(file.bytes());
    ASSERT_TRUE(markEndOfList(store.database, 2, 9).ok());
    ASSERT_TRUE(writePartCount(store.database, 2, 4).ok());
    EXPECT_EQ(store.database.partHeads.at(2).nSeq(), 4);
    EXPECT_EQ(files.pendingWrites(dataPath()), 0u);
    EXPECT_EQ(fileBytes(), sound);
}

// A damaged link may name a continuation, a free block, a part head or a block past the end:
// the word is never written there, and nothing else is written either.
TEST_F(LinkWords, ABlockThatDoesNotHoldTheWordIsLeftAsItIs) {
    file.continuation(10, 9, 0, "fortsat");
    file.block(9).lkData() = 10;
    file.freeBlock(11, 0);
    file.header().free() = 11;
    struct Refused {
        const char* name;
        std::function<Status(OpenDatabase&)> run;
    };
    const Refused cases[] = {
        {"a cross link into a continuation block", [](OpenDatabase& db) { return writeCrossLinks(db, {{10, 4, 1}}); }},
        {"a cross link into a free block", [](OpenDatabase& db) { return writeCrossLinks(db, {{11, 4, 1}}); }},
        {"a cross link into a part head", [](OpenDatabase& db) { return writeCrossLinks(db, {{2, 4, 1}}); }},
        {"a cross link past the end", [](OpenDatabase& db) { return writeCrossLinks(db, {{12, 4, 1}}); }},
        {"the links after a refused one", [](OpenDatabase& db) { return writeCrossLinks(db, {{11, 4, 1}, {6, 0, 0}}); }},
        {"an end marker into a free block", [](OpenDatabase& db) { return markEndOfList(db, 2, 11); }},
        {"an end marker into a part head", [](OpenDatabase& db) { return markEndOfList(db, 2, 3); }},
        {"an end marker of a part the file lacks", [](OpenDatabase& db) { return markEndOfList(db, 3, 9); }},
        {"a count of a part the file lacks", [](OpenDatabase& db) { return writePartCount(db, 3, 1); }},
        {"a count of part 0", [](OpenDatabase& db) { return writePartCount(db, 0, 1); }},
    };
    openFile(file.bytes());
    const std::string before = fileBytes();
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.name);
        EXPECT_FALSE(refused.run(store.database).ok());
        EXPECT_EQ(fileBytes(), before);
    }
}

TEST_F(LinkWords, TheLinksBeforeOneThatCannotBeWrittenStay) {
    openFile(file.bytes());
    EXPECT_FALSE(writeCrossLinks(store.database, {{6, 4, 7}, {11, 4, 1}}).ok());
    EXPECT_EQ(blockAt(6).nrX(), 7);
}

}  // namespace
}  // namespace vurn
