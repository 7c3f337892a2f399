// Parish fields: the field rules, the look-up in the parish list and the fill by label.
#include <gtest/gtest.h>

#include "entry/group_fixture.h"
#include "entry/rules/parish_list.h"
#include "entry/rules/parish_rules.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::groupOf;

ParishList shippedParishList() {
    const std::string bytes = test::readFile(std::string(VURN_DATA_DIR) + "/cenA_sogne.csv");
    EXPECT_FALSE(bytes.empty());
    return parseParishList(bytes);
}

// The documentation page's parish fields, as the census definition has them.
GroupDefinition documentationPage() {
    return groupOf({{"Indtastningsnr.", "DocID"},
                    {"Folket\xE6lling", "Skema Land K\xF8" "bstad"},
                    {"Sogn|Gade|By|Gade", "Sogn"},
                    {"Sognekode", "Sognekode"},
                    {"Herred", "Herred"},
                    {"Amt", "Amt"},
                    {"Periode", "Periode"}});
}

std::vector<std::string> matchedNames(const ParishList& list, const ParishMatches& matches) {
    std::vector<std::string> names;
    for (std::size_t r : matches.rows) names.push_back(list.rows[r][0]);
    return names;
}

TEST(ParishList, TheShippedListHasItsColumns) {
    const ParishList list = shippedParishList();
    EXPECT_EQ(list.rows.size(), 312u);
    const ParishColumns columns = parishColumns(list.header, 6);
    EXPECT_EQ(columns.labels, (std::vector<std::string>{"Sogn", "Sognekode", "Herred", "Amt", "Type", "Sogneliste 1.0 - 202"}));
    EXPECT_EQ(columns.codeColumn, 1u);
    EXPECT_TRUE(columns.warnings.empty());
}

struct MatchCase {
    const char* name;
    char placeKind;
    const char* code;
    std::vector<std::string> names;
    bool confirmed;
};

TEST(ParishList, NamesMatchByBeginningOrAfterABlank) {
    const ParishList list = shippedParishList();
    const ParishColumns columns = parishColumns(list.header, 6);
    const MatchCase cases[] = {
        {"ribe", 'S', "19001", {"Ribe"}, true},                      // name and code confirm the row
        {"Ribe", 'S', "", {"Ribe"}, false},                          // the name alone is offered
        {"Petri", 'S', "", {"K\xF8" "benhavn Sankt Petri"}, false},   // after a blank
        {"\xC5" "rhus", 'S', "", {"Aarhus"}, false},                 // Å is looked for as AA
        {"vor frue", 'S', "", {"K\xF8" "benhavn Vor Frue", "Roskilde Vor Frue"}, false},
        {"Vestergade", 'S', "", {}, false},                          // a street row only for 'G'
        {"Vestergade", 'G', "", {"Vestergade (G)"}, false},
        {"Ribe", 'X', "19001", {}, false},
        {"Xyzzy", 'S', "", {}, false},
    };
    for (const auto& c : cases) {
        const ParishMatches matches = matchParishRows(list, columns, parishSearchName(c.name), c.placeKind, c.code);
        EXPECT_EQ(matchedNames(list, matches), c.names) << c.name;
        EXPECT_EQ(matches.confirmed.has_value(), c.confirmed) << c.name;
    }
    // A blank name offers every row of the kind, at most 100; the last one read is the 100th.
    const ParishMatches all = matchParishRows(list, columns, parishSearchName(""), 'S', "");
    ASSERT_EQ(all.rows.size(), 100u);
    EXPECT_EQ(all.rows.back(), list.rows.size() - 1);
    EXPECT_EQ(all.rows.front(), 0u);
}

TEST(ParishList, SeparatorsPlusJoinsAndMissingColumns) {
    const ParishList joined = parseParishList("Navn,Kode,Type\r\nVester+Nikolaj,7,Land\r\nSkt. Nikolaj,8,Land\r\n\r\n");
    const ParishColumns columns = parishColumns(joined.header, 6);
    EXPECT_EQ(columns.labels, (std::vector<std::string>{"Sogn", "Sognekode", "Type", "", "", ""}));
    EXPECT_TRUE(columns.warnings.empty());
    const ParishMatches matches = matchParishRows(joined, columns, parishSearchName("nikolaj"), 'B', "");
    EXPECT_EQ(matchedNames(joined, matches), (std::vector<std::string>{"Vester+Nikolaj", "Skt. Nikolaj"}));
    EXPECT_EQ(parishAnswers(columns, joined.rows[1])[1].value, "8");
    EXPECT_EQ(parishAnswers(columns, {"Ribe"})[1].value, "");  // a short row leaves blanks

    const ParishList tabbed = parseParishList("Sted\tNummer\nRibe\t1\n");
    EXPECT_EQ(tabbed.rows.size(), 1u);
    EXPECT_EQ(parishColumns(tabbed.header, 6).warnings,
              (std::vector<std::string>{"Jeg savner feltet \"Sogn\" i sognelisten",
                                        "Jeg savner feltet \"Sognekode\" i sognelisten",
                                        "Jeg savner feltet \"Type\" i sognelisten"}));
    EXPECT_EQ(parseParishList("").rows.size(), 0u);
}

TEST(ParishFieldRule, WhatEachParishFieldLooksUp) {
    const GroupDefinition page = documentationPage();
    const GroupTexts texts = {"K1234", "Land", "ribe", "19001", "", "", ""};

    const ParishFieldStep parish = parishFieldRule(page, texts, 3, "ribe");
    EXPECT_EQ(parish.outcome.shownText, "Ribe");
    EXPECT_EQ(parish.outcome.ending, FieldEnding::Remember);
    ASSERT_TRUE(parish.lookup);
    EXPECT_EQ(parish.lookup->name, "Ribe");  // the typed parish, not the stored one
    EXPECT_EQ(parish.lookup->code, "19001");
    EXPECT_EQ(parish.notFoundWarning, "");

    EXPECT_FALSE(parishFieldRule(page, texts, 3, "").lookup);

    const ParishFieldStep hundred = parishFieldRule(page, texts, 5, "skast herred");
    EXPECT_EQ(hundred.outcome.shownText, "Skast herred");
    EXPECT_FALSE(hundred.lookup);

    const ParishFieldStep code = parishFieldRule(page, texts, 4, "19001");
    EXPECT_EQ(code.outcome.shownText, std::nullopt);
    ASSERT_TRUE(code.lookup);
    EXPECT_EQ(code.lookup->name, "ribe");
    EXPECT_EQ(code.lookup->code, "19001");
    EXPECT_EQ(code.notFoundWarning, "Jeg kan ikke finde sognet til udfyldelse af sognenummeret");
    EXPECT_FALSE(parishFieldRule(page, texts, 4, "   ").lookup);
}

TEST(ParishFieldRule, TheAnswersFillTheFirstFieldsWhoseLabelsBeginWithTheirNames) {
    const ParishList list = shippedParishList();
    const ParishColumns columns = parishColumns(list.header, 6);
    const GroupDefinition page = documentationPage();
    const GroupTexts texts = {"K1234", "Land", "aarre", "", "", "", ""};

    const ParishFieldStep step = parishFieldRule(page, texts, 3, "aarre");
    const ParishMatches matches = matchParishRows(list, columns, parishSearchName(step.lookup->name), 'S', step.lookup->code);
    ASSERT_EQ(matches.rows.size(), 1u);
    const LabelFill filled = fillByLabel(page, parishAnswers(columns, list.rows[matches.rows[0]]), 3);
    ASSERT_EQ(filled.fills.size(), 4u);  // "Type" and the version column have no field
    EXPECT_EQ(filled.fills[0].field, 3);
    EXPECT_EQ(filled.fills[0].text, "Aarre");
    EXPECT_EQ(filled.fills[1].field, 4);
    EXPECT_EQ(filled.fills[1].text, "19007");
    EXPECT_EQ(filled.fills[2].field, 5);
    EXPECT_EQ(filled.fills[2].text, "Skast");
    EXPECT_EQ(filled.fills[3].field, 6);
    EXPECT_EQ(filled.fills[3].text, "Ribe");
    EXPECT_EQ(filled.nextField, 6);

    // The filling ends at the first blank answer name; the next field is never lowered.
    const LabelFill shortFill = fillByLabel(page, {{"Amt", "Ribe"}, {"", "x"}, {"Herred", "Skast"}}, 7);
    ASSERT_EQ(shortFill.fills.size(), 1u);
    EXPECT_EQ(shortFill.fills[0].field, 6);
    EXPECT_EQ(shortFill.nextField, 7);
}

}  // namespace
}  // namespace vurn
