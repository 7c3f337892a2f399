// The table view's headings, marks and computed texts, and the column chooser's entries.
#include <gtest/gtest.h>

#include "entry/table/table_texts.h"

namespace vurn {
namespace {

using Texts = std::vector<std::string>;

// A heading loses its prefix only when the column just before it has the same one: "Sted" ends the
// run, so the last "Mor;Navn" is whole again.
TEST(TableTexts, ASharedLabelPrefixShowsOnlyInTheFirstColumnOfItsRun) {
    EXPECT_EQ(tableHeadings({"Mor;Navn", "Mor;Alder", "Far;Navn", "Far;Alder", "Sted", "Mor;Navn"}),
              (Texts{"Mor;Navn", "Alder", "Far;Navn", "Alder", "Sted", "Mor;Navn"}));
    // A colon followed by a space ends a prefix as a semicolon does, and the space goes with it.
    EXPECT_EQ(tableHeadings({"Bolig: Gade", "Bolig: Nr", "Note:", "Note:"}),
              (Texts{"Bolig: Gade", "Nr", "Note:", "Note:"}));  // a trailing separator starts no run
}

TEST(TableTexts, RangeMarksFollowTheMarkedRows) {
    struct Case {
        // Rows count from 1, and 0 means that end of the range is not set.
        int from, to;
        Texts rows1to5;
    };
    // The ends may come in either order: from 4 to 2 marks rows 2 to 4, with the arrowheads still
    // pointing outwards.
    for (const Case& c : {Case{2, 0, {"", "herfra", "", "", ""}}, Case{0, 4, {"", "", "", "hertil", ""}},
                          Case{4, 2, {"", "/|\\", "  |", "\\|/", ""}}, Case{3, 3, {"", "", "<-->", "", ""}},
                          Case{0, 0, {"", "", "", "", ""}}}) {
        Texts shown;
        for (int row = 1; row <= 5; ++row) shown.push_back(rangeMark(row, c.from, c.to));
        EXPECT_EQ(shown, c.rows1to5) << c.from << ".." << c.to;
    }
}

TEST(TableTexts, RunNumberIsRightAlignedInTwoCharactersOrShowsAllItsDigits) {
    EXPECT_EQ(runNumberText(7), " 7");
    EXPECT_EQ(runNumberText(42), "42");
    EXPECT_EQ(runNumberText(100), "100");
    EXPECT_EQ(runNumberText(12345), "12345");
    EXPECT_EQ(runNumberText(-10), "-10");
}

TEST(TableTexts, ChooserEntriesNameTheirFieldOnlyWhileTheLabelMatches) {
    const Texts labels = {"Sted", "Navn"};
    // Only the number in two places, a blank and the label are compared, so text after them is
    // left open.
    EXPECT_EQ(chooserEntry(2, "Navn").substr(0, 7), " 2 Navn");
    // Fields count from 1, so field 2 is labels[1].
    EXPECT_EQ(chooserEntryField(chooserEntry(2, "Navn"), labels), 2);
    EXPECT_EQ(chooserEntryField(" 2 Alder", labels), 0);   // the label changed
    EXPECT_EQ(chooserEntryField(" 9 Navn", labels), 0);    // no such field
    EXPECT_EQ(chooserEntryField("xx Navn", labels), 0);
    EXPECT_EQ(chooserEntryField("", labels), 0);
}

}  // namespace
}  // namespace vurn
