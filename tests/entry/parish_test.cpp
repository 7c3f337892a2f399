// Parish fields: the field rules, and the fill by label with the answers of a look-up in the
// shipped parish list (the list itself is tested with its reader, in tests/input).
#include <gtest/gtest.h>

#include <fstream>

#include "entry/group_fixture.h"
#include "entry/rules/parish_rules.h"
#include "input/parish_list.h"

namespace vurn {
namespace {

using test::groupOf;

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
    const GroupDefinition page = documentationPage();
    const GroupTexts texts = {"K1234", "Land", "aarre", "", "", "", ""};

    const ParishFieldStep step = parishFieldRule(page, texts, 3, "aarre");
    std::ifstream list(std::string(VURN_DATA_DIR) + "/cenA_sogne.csv", std::ios::binary);
    const ParishSearchResult found = searchParishList(list, {step.lookup->name, 6, 'S', step.lookup->code});
    ASSERT_EQ(found.choiceLines.size(), 1u);
    const LabelFill filled = fillByLabel(page, parishAnswers(found.columns.labels, found.choiceLines[0]), 3);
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
