// The helper fields the import rules make and the rows of the import panel's column list.
#include <gtest/gtest.h>

#include "core/text.h"
#include "interchange/import_preview.h"
#include "support/scripted_prompter.h"

namespace vurn::test {
namespace {

// Five columns: Nr;Navn;Alder;Sted;Bem.
ImportRuleSet fiveColumns() {
    ImportRuleSet rules;
    const char* names[] = {"Nr", "Navn", "Alder", "Sted", "Bem"};
    for (int i = 1; i <= 5; ++i) rules.fieldNames.at(i) = fixedWidth(names[i - 1], kRuleNameWidth);
    // One more than the columns: the number of the next free field, where the rebuild puts its
    // first helper field.
    rules.fieldsInUse = 6;
    return rules;
}

std::string name(const ImportRuleSet& rules, int field) { return std::string(trim(rules.fieldNames.at(field))); }

TEST(HelperFields, ASplitOnColumnThreeOfFiveMakesFieldsSixAndSeven) {
    ImportRuleSet rules = fiveColumns();
    ImportRule& split = rules.rule(3);
    split.type = kRuleSplit;
    split.text = fixedWidth(" ", kRuleTextWidth);
    split.name1 = fixedWidth("Aar", kRuleNameWidth);
    split.name2 = fixedWidth("Rest", kRuleNameWidth);
    ScriptedPrompter boxes;
    // The rule is changed in place: a1 and a2 get the numbers of the two new fields, and fields in
    // use moves from 6 to 8. False means that the fields found room.
    EXPECT_FALSE(rebuildHelperFields(rules, 5));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(split.a1, 6);
    EXPECT_EQ(split.a2, 7);
    EXPECT_EQ(rules.fieldsInUse, 8);
    // A separator of one blank trims to nothing.
    EXPECT_EQ(name(rules, 6), "Aar= Alder f\xF8r []");
    EXPECT_EQ(name(rules, 7), "Rest= Alder efter []");
}

TEST(HelperFields, EachRuleMakesItsFieldsInFieldOrder) {
    struct Case {
        const char* what;
        int type;
        const char* text;
        const char* n1;
        const char* n2;
        int a1;  // as the rule stands before the rebuild
        std::vector<std::string> names;
        int expectA1;
        int expectA2;
    };
    // The rule stands on field 2, Navn. For a merge a1 is the partner's number and for a multiple
    // split the number of parts, and the rebuild leaves both alone; for a date check or an age
    // split an old a1 is replaced or set to 0. The age split makes one field per unit and one for
    // the rest, so two units take 6 and 7 and a2 becomes 8. A date check makes no field for a
    // blank name, a fixed text does.
    const std::vector<Case> cases = {
        {"merge with Sted", kRuleMerge, "", "Hele", "", 4, {"Hele= Navn + Sted"}, 4, 6},
        {"merge without partner", kRuleMerge, "", "Hele", "", 0, {"Hele= Navn + ??"}, 0, 6},
        {"fixed text, blank name too", kRuleFixedText, "Ribe", "", "", 0, {""}, 6, 0},
        {"date check, second name only", kRuleDateCheck, "", "", "Aar", 9, {"Aar"}, 0, 6},
        {"age split år/md and rest", kRuleAgeSplit, "\xE5r/md", "Rest", "", 0, {"Navn_\xE5r", "Navn_md", "Rest"}, 6, 8},
        {"age split with one unit", kRuleAgeSplit, "\xE5r", "", "", 3, {}, 0, 0},
        {"number shift", kRuleNumberShift, "", "Nummer", "", 0, {"Nummer"}, 6, 0},
        {"multiple split of three", kRuleMultipleSplit, "", "Del#", "", 3, {"Del1", "Del2", "Del3"}, 3, 6},
        {"multiple split of ten", kRuleMultipleSplit, "", "Del#", "", 10, {}, 10, 0},
    };
    for (const Case& c : cases) {
        ImportRuleSet rules = fiveColumns();
        ImportRule& rule = rules.rule(2);
        rule.type = c.type;
        rule.text = fixedWidth(c.text, kRuleTextWidth);
        rule.name1 = fixedWidth(c.n1, kRuleNameWidth);
        rule.name2 = fixedWidth(c.n2, kRuleNameWidth);
        rule.a1 = c.a1;
        ScriptedPrompter boxes;
        rebuildHelperFields(rules, 5);
        EXPECT_TRUE(boxes.texts().empty()) << c.what;
        // Asserted, as the loop below reads the names by number from field 6 up.
        ASSERT_EQ(rules.fieldsInUse, 6 + static_cast<int>(c.names.size())) << c.what;
        for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(name(rules, 6 + static_cast<int>(k)), c.names[k]) << c.what;
        EXPECT_EQ(rule.a1, c.expectA1) << c.what;
        EXPECT_EQ(rule.a2, c.expectA2) << c.what;
    }
}

TEST(HelperFields, AMultipleSplitWithoutHashWarnsAndMakesNothing) {
    ImportRuleSet rules = fiveColumns();
    rules.rule(2).type = kRuleMultipleSplit;
    rules.rule(2).a1 = 3;
    rules.rule(2).name1 = fixedWidth("Del", kRuleNameWidth);
    ScriptedPrompter boxes;
    // The # is where the number of the part goes, as Del# gives Del1 and Del2. Without it the
    // parts could not be told apart by name, so none is made.
    rebuildHelperFields(rules, 5);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Der skal v\xE6re \"#\" i feltnavnet"});
    EXPECT_EQ(rules.fieldsInUse, 6);
}

TEST(HelperFields, TooManyFieldsWarnOnceAndClearEveryRule) {
    ImportRuleSet rules = fiveColumns();
    for (int i = 1; i <= 30; ++i) {
        rules.rule(i).type = kRuleSplit;
        rules.rule(i).skipIfBlank = i == 2;
    }
    ScriptedPrompter boxes;
    // Thirty splits ask for far more fields than are left after five columns. On overflow the
    // rules are cleared as a whole, not just those past the limit, so no rule is left running with
    // only some of its fields.
    EXPECT_TRUE(rebuildHelperFields(rules, 5));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kHelperFieldOverflow});
    for (int i = 1; i <= kRuleFields; ++i) EXPECT_EQ(rules.rule(i).type, kRuleNone) << i;
    EXPECT_EQ(rules.fieldsInUse, 6);
    // A file of 60 columns stays below 60 fields in use.
    rules.rule(1).type = kRuleFixedText;
    // Emptied so that the count below is of this rebuild alone, where one fixed text asks for a
    // field beyond the 60 columns.
    boxes.clear();
    EXPECT_TRUE(rebuildHelperFields(rules, 60));
    EXPECT_EQ(rules.fieldsInUse, 59);
    EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST(ColumnList, TheColumnsAndTheMadeFieldsMarkedSkipBeforeRuleBeforeBeyondTheColumns) {
    ImportRuleSet rules = fiveColumns();
    rules.rule(2).type = kRuleFixedText;
    rules.rule(2).text = fixedWidth("Ribe", kRuleTextWidth);
    rules.rule(2).name1 = fixedWidth("Sogn", kRuleNameWidth);
    rules.rule(3).skipIfBlank = true;
    rules.rule(3).type = kRuleFixedText;
    rules.rule(3).name1 = fixedWidth("Tom", kRuleNameWidth);
    // Must come before the rows are made: it names helper fields 6 and 7 and sets fields in use to
    // 8, from which the seven rows follow.
    rebuildHelperFields(rules, 5);
    ColumnListPreview preview;
    preview.columnCount = 5;
    preview.firstRecord.at(2) = fixedWidth("Anna", kImportValueWidth);
    preview.lastRecord.at(2) = fixedWidth("Maren", kImportValueWidth);
    const std::vector<ColumnListRow> rows = columnListRows(rules, preview);
    // Five columns and the two fields the fixed texts make; nothing after them.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][0], " 01 ");
    EXPECT_EQ(rows[1], (ColumnListRow{" 02+", "Navn", "Anna", "Maren"}));
    // Column 3 has both a rule and a skip; the star of the skip wins over the plus.
    EXPECT_EQ(rows[2][0], " 03*");
    // The preview records were given nothing for field 6: the value shown for both comes from the
    // rule's fixed text.
    EXPECT_EQ(rows[5], (ColumnListRow{" 06-", "Sogn", "Ribe", "Ribe"}));
    EXPECT_EQ(rows[6][1], "Tom");
    preview.plainNumbers = true;
    EXPECT_EQ(columnListRows(rules, preview)[2][0], " 03 ");
}

// Without rules the list has one row per column, also per column that a skip brought in after
// the first reading; a file of 60 columns fills all 60, also when the rules overflowed and
// fields in use stayed at 59.
TEST(ColumnList, OneRowPerColumnUpToSixty) {
    ImportRuleSet rules = fiveColumns();
    ColumnListPreview preview;
    preview.columnCount = 5;
    EXPECT_EQ(columnListRows(rules, preview).size(), 5u);
    preview.columnsRead = 7;
    // The counts in these tests fit the largest of columnCount, columnsRead and fields in use less
    // one: here 5, 7 and 5 give 7.
    EXPECT_EQ(columnListRows(rules, preview).size(), 7u);
    preview.columnsRead = 0;
    rules.fieldsInUse = 59;
    preview.columnCount = 60;
    // By fields in use alone there would be 58 rows; the column count brings in the last two.
    EXPECT_EQ(columnListRows(rules, preview).size(), 60u);
    preview.columnCount = 0;
    rules.fieldsInUse = 1;
    EXPECT_TRUE(columnListRows(rules, preview).empty());
}

}  // namespace
}  // namespace vurn::test
