// Applying the import rules to one record: every rule type on the values that tell its cases
// apart, targets that were never assigned, and the warnings that come once for a run.
#include <gtest/gtest.h>

#include "core/date_forms.h"
#include "core/text.h"
#include "interchange/import_rules.h"
#include "support/scripted_prompter.h"

namespace vurn::test {
namespace {

struct RuleCase {
    const char* what;
    int type;
    const char* text;
    // The rule's first number, read by type: the first target of a split, the partner of a merge,
    // the first unit's field of an age split, the number of parts of a multiple split.
    int a1;
    // The rule's second number: the target of a merge, the field for the rest of an age split, the
    // first target of a multiple split, but for a number shift an operand and not a field.
    int a2;
    const char* value;                              // field 1's value
    std::vector<std::pair<int, const char*>> want;  // fields and their values afterwards (trimmed)
};

// Field 1 carries the rule; field 2 is a second input column; helper fields start at 3.
std::vector<std::pair<int, std::string>> apply(const RuleCase& c) {
    ImportRuleSet rules;
    rules.fieldsInUse = 12;
    ImportRule& rule = rules.rule(1);
    rule.type = c.type;
    rule.text = fixedWidth(c.text, kRuleTextWidth);
    rule.a1 = c.a1;
    rule.a2 = c.a2;
    ImportRecord record = blankImportRecord();
    ImportRecord secondLine = blankImportRecord();
    ImportRecord previous = blankImportRecord();
    record.at(1) = fixedWidth(c.value, kImportValueWidth);
    record.at(2) = fixedWidth("Hansen", kImportValueWidth);
    // In field 1 the second line and the previous record differ from the record and from each
    // other, so the double line and copy previous cases show which one was read.
    secondLine.at(1) = fixedWidth("linie to", kImportValueWidth);
    previous.at(1) = fixedWidth("forrige", kImportValueWidth);
    // A new run for each case: warnings come once per run, so a shared one could keep a later
    // case's warning from the check that there were none.
    ImportRuleRun run;
    IMPLY_RULES(rules, record, secondLine, previous, run);
    std::vector<std::pair<int, std::string>> got;
    // Only the fields a case names are read back. They are trimmed on the right alone, since a
    // number shift sets its result right-aligned in four characters.
    for (const auto& [field, expected] : c.want) got.emplace_back(field, std::string(trimRight(record.at(field))));
    return got;
}

TEST(ImplyRules, EachRuleTypeReshapesTheRecord) {
    // An unquoted separator wants a blank after it: "," splits "Berg, Anna" but not "Berg,Anna". A
    // split goes by the order of its list, a multiple split by what comes first in the value, and
    // its last part keeps the remainder, "c-d". The shift gives value - a2 + 1, with a blank as 0:
    // 105 - 101 + 1 = 5 and 0 - 101 + 1 = -100, while 9999 + 9000 + 1 = 19000 needs five
    // characters and ends blank. Three parts from field 119 would reach 121, beyond the last
    // field.
    const std::vector<RuleCase> cases = {
        {"split at comma-blank", kRuleSplit, "og/,", 3, 4, "Berg, Anna", {{1, "Berg, Anna"}, {3, "Berg"}, {4, "Anna"}}},
        {"unquoted comma needs its blank", kRuleSplit, "og/,", 3, 4, "Berg,Anna", {{3, "Berg,Anna"}, {4, ""}}},
        {"quoted comma splits", kRuleSplit, "og/\",\"", 3, 4, "Berg,Anna", {{3, "Berg"}, {4, "Anna"}}},
        {"first listed separator decides", kRuleSplit, ",/og", 3, 4, "Per og Ane, Hansen", {{3, "Per og Ane"}, {4, "Hansen"}}},
        {"blank list splits at first blank", kRuleSplit, "", 3, 4, "Anna Marie Berg", {{3, "Anna"}, {4, "Marie Berg"}}},
        {"one word goes whole", kRuleSplit, "", 3, 4, "Anna", {{3, "Anna"}, {4, ""}}},
        {"merge with blank joins by a blank", kRuleMerge, "", 2, 3, "Anna", {{3, "Anna Hansen"}}},
        {"merge with two quotes joins directly", kRuleMerge, "\"\"", 2, 3, "Anna", {{3, "AnnaHansen"}}},
        {"merge with quoted text", kRuleMerge, "\" - \"", 2, 3, "Anna", {{3, "Anna - Hansen"}}},
        {"merge without a partner does nothing", kRuleMerge, "", 0, 3, "Anna", {{3, ""}}},
        {"fixed text", kRuleFixedText, "Ribe", 3, 0, "x", {{1, "x"}, {3, "Ribe"}}},
        {"valid date keeps its field", kRuleDateCheck, "", 3, 4, "10.05.1789", {{1, "10.05.1789"}, {3, ""}, {4, "1789"}}},
        {"invalid date moves", kRuleDateCheck, "", 3, 4, "31 feb 1789", {{1, ""}, {3, "31 feb 1789"}, {4, "1789"}}},
        {"invalid date without a field stays", kRuleDateCheck, "", 0, 4, "31 feb 1789", {{1, "31 feb 1789"}, {4, "1789"}}},
        {"translate ja", kRuleTranslate, "|ja=>J|nej=>N| =>?", 0, 0, "ja", {{1, "J"}}},
        {"translate is case-sensitive", kRuleTranslate, "|ja=>J|nej=>N| =>?", 0, 0, "Ja", {{1, "?"}}},
        {"translate blank to the catch-all", kRuleTranslate, "|ja=>J|nej=>N| =>?", 0, 0, "", {{1, "?"}}},
        {"two quotes catch a blank first", kRuleTranslate, "|\"\"=>-|ja=>J| =>?", 0, 0, "", {{1, "-"}}},
        {"empty catch-all blanks the rest", kRuleTranslate, "|ja=>J| =>", 0, 0, "nej", {{1, ""}}},
        {"table without a bar does nothing", kRuleTranslate, "ja=>J", 0, 0, "ja", {{1, "ja"}}},
        {"age units", kRuleAgeSplit, "\xE5r/md/ug/dg", 3, 7, "3 \xE5r 2 md", {{3, "3"}, {4, "2"}, {5, ""}, {6, ""}, {7, ""}}},
        {"age without unit goes to the rest", kRuleAgeSplit, "\xE5r/md/ug/dg", 3, 7, "ca. 40", {{3, ""}, {7, "ca. 40"}}},
        {"single unit without slash makes no field", kRuleAgeSplit, "\xE5r", 3, 4, "3 \xE5r", {{3, ""}, {4, "3 \xE5r"}}},
        {"double line", kRuleDoubleLine, "", 3, 0, "x", {{3, "linie to"}}},
        {"shift 105", kRuleNumberShift, "", 3, 101, "105", {{3, "   5"}}},
        {"shift 101", kRuleNumberShift, "", 3, 101, "101", {{3, "   1"}}},
        {"shift blank", kRuleNumberShift, "", 3, 101, "", {{3, "-100"}}},
        {"shift of a word is blank", kRuleNumberShift, "", 3, 101, "abc", {{3, ""}}},
        {"shift of five digits is blank", kRuleNumberShift, "", 3, 101, "12345", {{3, ""}}},
        {"shift beyond four characters is blank", kRuleNumberShift, "", 3, -9000, "9999", {{3, ""}}},
        {"multiple split", kRuleMultipleSplit, "\"-\"", 3, 3, "a-b-c-d", {{3, "a"}, {4, "b"}, {5, "c-d"}}},
        {"multiple split earliest separator", kRuleMultipleSplit, "og/\"-\"", 3, 3, "a-b og c", {{3, "a"}, {4, "b"}, {5, "c"}}},
        {"multiple split count beyond 9 does nothing", kRuleMultipleSplit, "\"-\"", 10, 3, "a-b", {{3, ""}}},
        {"multiple split past field 120 does nothing", kRuleMultipleSplit, "\"-\"", 3, 119, "a-b", {{1, "a-b"}}},
        {"copy previous into blank", kRuleCopyPrevious, "", 0, 0, "", {{1, "forrige"}}},
        {"copy previous keeps a value", kRuleCopyPrevious, "", 0, 0, "egen", {{1, "egen"}}},
        {"target beyond 120 is left alone", kRuleFixedText, "Ribe", 121, 0, "x", {{1, "x"}}},
    };
    ScriptedPrompter boxes;
    for (const RuleCase& c : cases) {
        const auto got = apply(c);
        // apply gives one entry for each wanted field, in the same order, so k fits both lists.
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].second, c.want[k].second) << c.what << ", field " << got[k].first;
        }
    }
    // The rules that find nothing to do in these cases stay silent too.
    EXPECT_TRUE(boxes.texts().empty());
}

// A field that fieldsTheRulesWrite leaves out comes through IMPLY_RULES as it was: the foreign
// reader trusts it to know which fields a record's rules may have filled. Each case makes its
// rule (on field 2) write, and every field starts with a value of its own.
TEST(ImplyRules, ChangesNoFieldOutsideTheFieldsTheRulesWrite) {
    // Field 2 carries the rule and holds the value; what each case writes is not looked at here.
    const std::vector<RuleCase> cases = {
        {"split", kRuleSplit, ",", 5, 6, "Berg, Anna", {}},
        {"merge", kRuleMerge, "og", 3, 7, "Anna", {}},
        {"fixed text", kRuleFixedText, "Ribe", 8, 0, "x", {}},
        {"invalid date", kRuleDateCheck, "", 9, 10, "31 feb 1789", {}},
        {"translation", kRuleTranslate, "|Berg=>B| =>?", 0, 0, "Berg", {}},
        {"age", kRuleAgeSplit, "\xE5r/md/ug", 11, 20, "3 \xE5r 2 md 1 ug", {}},
        {"double line", kRuleDoubleLine, "", 21, 0, "x", {}},
        {"number shift", kRuleNumberShift, "", 22, 1800, "1845", {}},
        {"multiple split", kRuleMultipleSplit, "\"-\"", 3, 23, "a-b-c", {}},
        {"copy previous", kRuleCopyPrevious, "", 0, 0, "", {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRuleSet rules;
        rules.fieldsInUse = 61;
        rules.rule(2) = ImportRule{.type = c.type, .a1 = c.a1, .a2 = c.a2, .text = fixedWidth(c.text, kRuleTextWidth)};
        ImportRecord record = blankImportRecord(), secondLine = record, previous = record;
        for (int f = 1; f <= kImportFields; ++f) {
            // Every field of the three records gets a text of its own, in field 7 v7, s7 and p7,
            // so that a value taken from another field or record shows as a change.
            record.at(f) = fixedWidth("v" + std::to_string(f), kImportValueWidth);
            secondLine.at(f) = fixedWidth("s" + std::to_string(f), kImportValueWidth);
            previous.at(f) = fixedWidth("p" + std::to_string(f), kImportValueWidth);
        }
        // Set after the loop, which would overwrite it with v2; the copy to compare with is taken
        // once the record is complete.
        record.at(2) = fixedWidth(c.value, kImportValueWidth);
        const ImportRecord before = record;
        ImportRuleRun run;
        IMPLY_RULES(rules, record, secondLine, previous, run);
        const OneBasedArray<bool, kImportFields> written = fieldsTheRulesWrite(rules);
        int changed = 0;
        for (int f = 1; f <= kImportFields; ++f) {
            // The check goes one way: a field named by fieldsTheRulesWrite may stay unchanged, but
            // a changed one must be named.
            if (record.at(f) == before.at(f)) continue;
            ++changed;
            EXPECT_TRUE(written.at(f)) << "field " << f;
        }
        // If the rule wrote nothing, the loop would have checked nothing and the case would pass
        // without proving anything.
        EXPECT_GT(changed, 0);
    }
}

TEST(ImplyRules, ARuleOnAHelperFieldRunsAfterTheRuleThatFilledIt) {
    ImportRuleSet rules;
    rules.fieldsInUse = 5;
    // The split puts Berg in field 2 and Anna in field 3, and the rule on field 3 then makes Anna
    // into Ane. In the other order the translation would meet a blank field, and the split's Anna
    // would stand at the end.
    rules.rule(1) = ImportRule{.type = kRuleSplit, .a1 = 2, .a2 = 3, .text = fixedWidth(",", kRuleTextWidth)};
    rules.rule(3).type = kRuleTranslate;
    rules.rule(3).text = fixedWidth("|Anna=>Ane| =>?", kRuleTextWidth);
    ImportRecord record = blankImportRecord(), other = blankImportRecord();
    record.at(1) = fixedWidth("Berg, Anna", kImportValueWidth);
    ImportRuleRun run;
    IMPLY_RULES(rules, record, other, other, run);
    EXPECT_EQ(trimRight(record.at(3)), "Ane");
}

TEST(ImplyRules, RulesThatDoNothingWarnOnceForTheRun) {
    ImportRuleSet rules;
    rules.fieldsInUse = 3;
    rules.rule(1).type = kRuleNameSplit;
    rules.rule(2).type = 42;
    ImportRecord record = blankImportRecord(), other = blankImportRecord();
    ScriptedPrompter boxes;
    ImportRuleRun run;
    // The same run object goes through all three calls and remembers what has been warned of, so
    // two rules met three times give two boxes, in field order.
    for (int k = 0; k < 3; ++k) IMPLY_RULES(rules, record, other, other, run);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Imply rule split name", "Unknown import rule   42"}));
}

TEST(ImplyRules, ListsAreReadAsTheirRulesSay) {
    // An unquoted separator gets a blank after it, and with the flag set one before it too. A
    // quoted text is taken as it stands but cut to ten characters, and an empty list means a
    // single blank.
    EXPECT_EQ(ruleSeparators("og/,", false), (std::vector<std::string>{"og ", ", "}));
    EXPECT_EQ(ruleSeparators("og/,", true), (std::vector<std::string>{" og ", " , "}));
    EXPECT_EQ(ruleSeparators("", false), (std::vector<std::string>{" "}));
    EXPECT_EQ(ruleSeparators("\"abcdefghijklmn\"", false), (std::vector<std::string>{"abcdefghij"}));
    EXPECT_EQ(ageUnits("\xE5r/md/ug/dg"), (std::vector<std::string>{"\xE5r", "md", "ug", "dg"}));
    EXPECT_EQ(ageUnits("\xE5r/md"), (std::vector<std::string>{"\xE5r", "md"}));
    // A list that starts with a slash gives no units at all, not an empty unit followed by the
    // other two.
    EXPECT_TRUE(ageUnits("/\xE5r/md").empty());
    EXPECT_EQ(translationEntries("|ja=>J|  nej=>N| =>?").size(), 3u);
    // The blanks between the bar and nej are dropped from the entry; the trim here takes care of
    // blanks behind it.
    EXPECT_EQ(trimRight(translationEntries("|ja=>J|  nej=>N| =>?")[1]), "nej=>N");
}

TEST(DigitMask, MarksDigitsWithinTheChosenWidth) {
    EXPECT_EQ(DIGITMASK("", 4), "    ");
    EXPECT_EQ(DIGITMASK("1801", 40), "dddd" + std::string(36, ' '));
    // Each character gives one mark, d for a digit and a blank for another, so 9 marks and 11
    // blanks fill the width of 20. A text longer than the width is cut, as 12345 at 3.
    EXPECT_EQ(DIGITMASK("12.3.1801", 20), "dd d dddd" + std::string(11, ' '));
    EXPECT_EQ(DIGITMASK("12345", 3), "ddd");
}

}  // namespace
}  // namespace vurn::test
