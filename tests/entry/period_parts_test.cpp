// Periods ("Periode") and the parts of a source ("Del", "Dele").
#include <gtest/gtest.h>

#include <utility>

#include "entry/rules/parts_rules.h"
#include "entry/rules/period_rule.h"

namespace vurn {
namespace {

struct PeriodCase {
    const char* text;
    FieldEnding ending;
    std::optional<std::string> shown;
    const char* warning;
};

TEST(PeriodRule, TwoYearsTheEarlierFirst) {
    const char* form = "Perioden skal angives som f.eks. 1814-1835";
    const char* order = "Start\xE5ret skal st\xE5 f\xF8rst";
    const PeriodCase cases[] = {
        {"1814-1835", FieldEnding::Remember, "1814-1835", ""},
        {"1814 - 1835", FieldEnding::Remember, "1814-1835", ""},
        {" 18 14-18 35 ", FieldEnding::Remember, "1814-1835", ""},
        {"1814-1814", FieldEnding::Remember, "1814-1814", ""},
        {"1835-1814", FieldEnding::KeepFocus, "1835-1814", order},
        {"0814-1835", FieldEnding::KeepFocus, "0814-1835", order},
        {"814-1835", FieldEnding::KeepFocus, "814-1835", form},
        {"1814/1835", FieldEnding::KeepFocus, "1814/1835", form},
        {"1814-18355", FieldEnding::KeepFocus, "1814-18355", form},
        {"18a4-1835", FieldEnding::KeepFocus, "18a4-1835", form},
        {"1814", FieldEnding::KeepFocus, "1814", form},
        {"", FieldEnding::Remember, "", ""},
        {"18?" "?-1835", FieldEnding::Leave, std::nullopt, ""},
        {"1814 - 1835!!", FieldEnding::Leave, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const FieldOutcome outcome = periodRule(c.text);
        EXPECT_EQ(outcome.ending, c.ending) << c.text;
        EXPECT_EQ(outcome.shownText, c.shown) << c.text;
        EXPECT_EQ(outcome.warning, c.warning) << c.text;
    }
}

// A census form: group 1 and three censuses, then a documentation page.
FormDefinition censusForm() {
    FormDefinition definition;
    const char* titles[] = {"Hovedvinduet", "CEN-1801", "CEN-1845", "CEN-1845-Person", "Dok"};
    for (const char* title : titles) definition.group(++definition.groupCount).groupTitle = title;
    definition.dataGroupCount = 4;
    return definition;
}

// A church register: parts whose titles end their names with ")" or with a blank.
FormDefinition registerForm() {
    FormDefinition definition;
    const char* titles[] = {"Hovedvinduet", "D\xE5" "b (f\xF8" "dte) 1814-", "Viede 1814-", "Begravede", "Dok"};
    for (const char* title : titles) definition.group(++definition.groupCount).groupTitle = title;
    definition.dataGroupCount = 4;
    return definition;
}

std::vector<int> namedGroups(const NamedParts& parts) {
    std::vector<int> groups;
    for (int g = 1; g <= kMaxGroups; ++g) {
        if (parts.named.at(g)) groups.push_back(g);
    }
    return groups;
}

struct PartsCase {
    const char* text;
    bool singlePart;
    std::vector<int> named;
};

TEST(PartsRules, TheGroupsAPartsTextNames) {
    const FormDefinition census = censusForm();
    const PartsCase censusCases[] = {
        {"CEN-1845", true, {3}},
        {"cen-1845-person", true, {4}},
        {"CEN-18", true, {2}},           // one part: the first title that begins with the text
        {"CEN-1901", true, {}},
        {"", true, {}},
        {"Hovedvinduet", true, {}},       // group 1 is never a part of its own
        {"Dok", true, {}},               // nor are the pages after the data groups
        {"CEN-1801 CEN-1845", false, {2, 3}},
        {"CEN-1845", false, {3}},         // a name ends with its blank: not CEN-1845-Person
    };
    for (const auto& c : censusCases) {
        const NamedParts parts = partsNamedInText(c.text, census, c.singlePart);
        EXPECT_EQ(namedGroups(parts), c.named) << c.text;
        EXPECT_EQ(parts.found, !c.named.empty()) << c.text;
    }
    const FormDefinition church = registerForm();
    const PartsCase churchCases[] = {
        {"D\xC5" "B (F\xD8" "DTE) Begravede", false, {2, 4}},
        {"Viede", false, {3}},
        {"Alle", false, {}},
    };
    for (const auto& c : churchCases) EXPECT_EQ(namedGroups(partsNamedInText(c.text, church, c.singlePart)), c.named) << c.text;
}

// The part choice of a linked group names the group it hangs under too; the import takes the
// linked group from such a text, and from no other text of several groups.
TEST(PartsRules, TheLinkedPartNamedWithItsParent) {
    FormDefinition census = censusForm();
    census.group(3).groupLink = 4;
    census.group(4).groupLink = -3;
    const std::pair<const char*, int> cases[] = {
        {"CEN-1845 CEN-1845-Person", 4},
        {"CEN-1845-Person CEN-1845", 4},
        {"CEN-1845-Person", 0},             // one group: its title names it, not this rule
        {"CEN-1801 CEN-1845", 0},           // two groups, the second not linked to the first
        {"CEN-1801 CEN-1845 CEN-1845-Person", 0},
        {"", 0},
    };
    for (const auto& [text, linked] : cases) EXPECT_EQ(linkedPartNamedWithItsParent(text, census), linked) << text;
    EXPECT_EQ(linkedPartNamedWithItsParent("CEN-1845 CEN-1845-Person", censusForm()), 0);  // no link in that form
}

TEST(PartsRules, NamesWrittenBackAndWhenTheDialogIsOffered) {
    const FormDefinition church = registerForm();
    OneBasedArray<bool, kMaxGroups> inUse;
    inUse.at(1) = inUse.at(4) = inUse.at(2) = true;
    EXPECT_EQ(chosenPartsText(church, inUse, false), "D\xE5" "b (f\xF8" "dte) Begravede");
    EXPECT_EQ(partName("Viede 1814-", false), "Viede");
    EXPECT_EQ(partName("CEN-1845-Person", true), "CEN-1845-Person");
    OneBasedArray<bool, kMaxGroups> one;
    one.at(3) = true;
    EXPECT_EQ(chosenPartsText(censusForm(), one, true), "CEN-1845");

    EXPECT_TRUE(partsDialogOffered(false, false, false));
    EXPECT_FALSE(partsDialogOffered(false, true, false));
    EXPECT_TRUE(partsDialogOffered(false, true, true));
    EXPECT_FALSE(partsDialogOffered(true, false, true));  // parts with records are never chosen again
}

}  // namespace
}  // namespace vurn
