// Group ids, the database header template, the form type with its label alternatives, and the
// tab maps.
#include <gtest/gtest.h>

#include <string>

#include "app/form/form_type.h"
#include "app/form/group_ids.h"
#include "app/form/tab_maps.h"
#include "app/form_fixture.h"

namespace vurn {
namespace {

using test::FormFixture;

GroupIds noIds() {
    GroupIds ids;
    ids.fill("   ");
    return ids;
}

TEST(GroupIds, TitleLettersMadeUniqueInGroupOrder) {
    FormFixture form;
    form.addGroup("Personer", {{"A", ""}});
    form.addGroup("Personoplysninger", {{"A", ""}});
    form.addGroup("F\xF8" "dte", {{"A", ""}});
    form.addGroup("CEN-1801 Ribe", {{"A", ""}});
    form.addGroup("CEN-1801", {{"A", ""}});
    form.addGroup("P", {{"A", ""}});
    form.addDocumentationGroup({{"A", ""}});
    const GroupIds ids = makeGroupIds(form.definition());
    EXPECT_EQ(ids.at(1), "pe ");
    EXPECT_EQ(ids.at(2), "pr ");
    EXPECT_EQ(ids.at(3), "fd ");
    EXPECT_EQ(ids.at(4), "01R");
    EXPECT_EQ(ids.at(5), "01 ");
    EXPECT_EQ(ids.at(6), "p  ");   // the title runs out after one letter
    EXPECT_EQ(ids.at(7), "   ");   // special pages have no id
}

TEST(GroupIds, MakeIdComparesWithEveryGroupsId) {
    GroupIds ids = noIds();
    ids.at(5) = "ha ";
    EXPECT_EQ(MAKEID("Husstande", ids), "hu ");
    EXPECT_EQ(MAKEID("Ha", ids), "ha ");  // nothing left to make it differ
}

TEST(GroupIds, HeaderTemplateHoldsEachDataGroupsEntry) {
    FormFixture form;
    form.addGroup("Hovedvinduet", {{"A", ""}});
    form.addGroup("Personer", {{"A", ""}});
    form.addDocumentationGroup({{"A", ""}});
    const std::string header = makeHeaderTemplate(form.definition(), makeGroupIds(form.definition()));
    ASSERT_EQ(header.size(), 488u);
    EXPECT_EQ(header.substr(0, 27), "------- ho  -   pe  -   ---");
    EXPECT_TRUE(header.find_first_not_of(' ', 27) == std::string::npos);
}

TEST(FormType, IndexFromTheKindAndTheCensusYear) {
    struct Case {
        const char* description;
        const char* wordList;
        int index;
        int year;
        const char* bookKind;
    };
    const Case cases[] = {
        {"CEN-1845 K\xF8" "bstad", "LAND K\xD8" "BSTAD", 4, 1845, "K\xF8" "bstad"},
        {"CEN-1801 K\xF8" "bstad", "LAND K\xD8" "BSTAD", 4, 1801, "K\xF8" "bstad"},
        {"CEN-1880 k\xF8" "bstad", "LAND K\xD8" "BSTAD", 2, 1880, "K\xF8" "bstad"},
        {"CEN-1845 Land", "LAND K\xD8" "BSTAD", 1, 1845, "Land"},
        {"CEN-1845 Mark", "LAND K\xD8" "BSTAD", 3, 1845, "Mark"},   // no word matches: words + 1
        {"CEN-1845", "LAND K\xD8" "BSTAD", 1, 1845, ""},            // one word: no kind
        {"CEN-1880 Mark", "LAND  K\xD8" "BSTAD", 2, 1880, "Mark"},  // the empty word matches all
        {"KB-1801 K\xF8" "bstad", "LAND K\xD8" "BSTAD", 2, 9999, "K\xF8" "bstad"},
        {"CEN-18x1 K\xF8" "bstad", "LAND K\xD8" "BSTAD", 2, 9999, "K\xF8" "bstad"},  // unreadable year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const FormTypeChoice choice = chooseFormType(c.description, c.wordList);
        EXPECT_TRUE(choice.described);
        EXPECT_EQ(choice.formIndex, c.index);
        EXPECT_EQ(choice.censusYear, c.year);
        EXPECT_EQ(std::string(trimRight(choice.bookKind)), c.bookKind);
    }
}

TEST(FormType, BlankOrNulDescriptionChangesNothing) {
    EXPECT_FALSE(chooseFormType("   ", "LAND").described);
    EXPECT_FALSE(chooseFormType(std::string("\0CEN-1801 Land", 14), "LAND").described);
    const FormTypeChoice cut = chooseFormType(std::string("CEN-1801 Land\0K\xF8" "bstad", 20), "LAND");
    EXPECT_EQ(std::string(trimRight(cut.bookKind)), "Land");
    EXPECT_TRUE(chooseFormType("CEN-1845", "LAND").clearWordList);
    EXPECT_TRUE(chooseFormType("CEN-18x5 Land", "LAND").censusYearUnreadable);
}

TEST(FormType, LabelAlternatives) {
    const std::string label = "Bop\xE6l:Sogn|K\xF8" "bstad|Sted";
    EXPECT_EQ(labelAlternative(label, 1), "Sogn");
    EXPECT_EQ(labelAlternative(label, 2), "K\xF8" "bstad");
    EXPECT_EQ(labelAlternative(label, 3), "Sted");
    EXPECT_EQ(labelAlternative(label, 7), "Sted");
    EXPECT_EQ(labelAlternative("Sogn|Gade|By|Gade", 3), "By");
    EXPECT_EQ(labelAlternative("En meget lang mulighed her|Kort", 1), "En meget lang muligh");
}

TEST(FormType, ChosenLabelsAndTheParishLookupLetter) {
    FormFixture form;
    form.addGroup("Personer", {{"Navn", ""}, {"Bop\xE6l:Sogn|K\xF8" "bstad", ""}});
    form.addDocumentationGroup({{"Sogn|K\xF8" "bstad", "", 40, "", "Sogn"}});
    const FormTypeLabels second = chooseLabels(form.definition(), 2);
    ASSERT_EQ(second.labels.size(), 2u);
    EXPECT_EQ(second.labels[0].group, 1);
    EXPECT_EQ(second.labels[0].field, 2);
    EXPECT_EQ(second.labels[0].text, "K\xF8" "bstad");
    EXPECT_EQ(second.parishLookupLetter, 'K');
    EXPECT_EQ(chooseLabels(form.definition(), 1).parishLookupLetter, 'S');
}

TEST(TabMaps, OnlyTheDataGroupsInUseHaveTabs) {
    FormFixture form;
    for (const char* title : {"A", "B", "C", "D", "E"}) form.addGroup(title, {{"A", ""}});
    form.addDocumentationGroup({{"A", ""}});
    PartFlags inUse{};
    inUse.fill(true);
    inUse.at(2) = false;
    inUse.at(4) = false;
    const TabMaps maps = makeTabMaps(form.definition(), inUse, false);
    EXPECT_EQ(maps.tabCount, 3);
    EXPECT_EQ(maps.GroupOfTab.at(1), 1);
    EXPECT_EQ(maps.GroupOfTab.at(2), 3);
    EXPECT_EQ(maps.GroupOfTab.at(3), 5);
    EXPECT_EQ(maps.GroupOfTab.at(4), 0);
    EXPECT_EQ(maps.TabOfGroup.at(2), 0);
    EXPECT_EQ(maps.TabOfGroup.at(5), 3);
    EXPECT_EQ(maps.TabOfGroup.at(6), 0);  // the documentation page is no tab
    inUse.at(1) = false;
    EXPECT_EQ(makeTabMaps(form.definition(), inUse, false).GroupOfTab.at(1), 3);
    EXPECT_EQ(makeTabMaps(form.definition(), inUse, true).GroupOfTab.at(1), 1);
}

TEST(TabMaps, RebuildCaptionsAndLinks) {
    EXPECT_EQ(rebuildTabCaption("D\xE5" "b    "), "F\xF8" "dsel og D\xE5" "b");
    EXPECT_EQ(rebuildTabCaption("Begravede"), "D\xF8" "d og Begravede");
    EXPECT_EQ(rebuildTabCaption("Personer  "), "Personer");
    FormFixture form;
    form.addGroup("A", {{"A", ""}});
    form.addGroup("B", {{"A", ""}});
    form.link(1, 2, "&B", "&A");
    EXPECT_EQ(linkedGroup(form.definition(), 1), 2);
    EXPECT_EQ(linkedGroup(form.definition(), 2), 1);
    form.definition().group(1).groupLink = 49;  // beyond the groups read
    EXPECT_EQ(linkedGroup(form.definition(), 1), 0);
}

}  // namespace
}  // namespace vurn
