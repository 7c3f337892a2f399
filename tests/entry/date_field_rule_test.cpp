// Date and age fields: the source year, "Now", ages, markers; typed and imported dates alike.
#include <gtest/gtest.h>

#include "entry/group_fixture.h"
#include "entry/rules/date_field_rule.h"

namespace vurn {
namespace {

using test::groupOf;

constexpr CalendarDate kToday{2025, 6, 12};

struct DateFieldCase {
    const char* text;
    bool ageField;
    std::optional<const char*> nowField;
    std::optional<const char*> sourceYear;
    FieldEnding ending;
    std::optional<std::string> shown;
    const char* warning;
};

TEST(DateFieldRule, SourceYearNowAgesAndMarkers) {
    const DateFieldCase cases[] = {
        // plain dates, shown left-adjusted
        {"10.5.1789", false, {}, {}, FieldEnding::Remember, "10 maj 1789", ""},
        {"5 MAJ 1789", false, {}, {}, FieldEnding::Remember, "5 maj 1789", ""},
        {"0 maj 1789", false, {}, {}, FieldEnding::Remember, "maj 1789", ""},
        // the source year ("Kildeår") stands in for a missing year
        {"10 maj", false, {}, "1801", FieldEnding::Remember, "10 maj 1801", ""},
        {"-", false, {}, "1801", FieldEnding::Remember, "\xE5r 1801", ""},
        {"10 maj 1787", false, {}, "1801", FieldEnding::Remember, "10 maj 1787", ""},
        {"10 maj", false, {}, "18x1", FieldEnding::Remember, "10 maj", "Illegal dato: 10 maj"},
        {"10 maj", false, {}, {}, FieldEnding::Remember, "10 maj", "Illegal dato: 10 maj"},
        // warnings keep the text (lower-cased) and let the focus go; an unreadable year keeps it
        {"31 FEB 1789", false, {}, {}, FieldEnding::Remember, "31 feb 1789", "Illegal dato: 31 feb 1789"},
        {"10 maj 89", false, {}, {}, FieldEnding::Remember, "10 maj 89", "\xC5rstallet skal skrives helt ud (med 4 cifre)"},
        {"10 maj 2026", false, {}, {}, FieldEnding::Remember, "10 maj 2026", "\xC5rstallet ligger i fremtiden !"},
        {"10 maj 17x9", false, {}, {}, FieldEnding::KeepFocus, "", "Skriv datoen som f.eks. 10 maj 1789"},
        // uncertain readings stay as typed
        {"10 maj 17??", false, {}, {}, FieldEnding::Leave, std::nullopt, ""},
        {"!!31 feb 1789", false, {}, {}, FieldEnding::Leave, std::nullopt, ""},
        // blank
        {"", false, {}, "1801", FieldEnding::Remember, std::nullopt, ""},
        // after a "Now" field: a filled one dates an empty field today, an empty one gives this year
        {"", false, "Ja", {}, FieldEnding::Remember, "12 jun 2025", ""},
        {"", false, "", {}, FieldEnding::Remember, std::nullopt, ""},
        {"3 jan", false, "", {}, FieldEnding::Remember, "3 jan 2025", ""},
        {"3 jan", false, "Ja", {}, FieldEnding::Remember, "3 jan 2025", ""},
        {"3 jan 1990", false, "Ja", {}, FieldEnding::Remember, "3 jan 1990", ""},
        // ages: a plain age stays as typed; a date in an age field takes this year by default
        {"45", true, {}, {}, FieldEnding::Remember, "45", ""},
        {"2", true, {}, {}, FieldEnding::Remember, "2", ""},
        {"100", true, {}, "1801", FieldEnding::Remember, "100", ""},
        {"10 maj", true, {}, {}, FieldEnding::Remember, "10 maj 2025", ""},
        {"10 maj", true, {}, "1801", FieldEnding::Remember, "10 maj 1801", ""},
        {"10 maj 1789", true, {}, {}, FieldEnding::Remember, "10 maj 1789", ""},
        {"1005", true, {}, "1801", FieldEnding::Remember, "10 maj 1801", ""},
        {"45??", true, {}, {}, FieldEnding::Leave, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        DateFieldInputs inputs;
        inputs.text = c.text;
        inputs.ageField = c.ageField;
        if (c.nowField) inputs.nowFieldText = *c.nowField;
        if (c.sourceYear) inputs.sourceYearText = *c.sourceYear;
        inputs.today = kToday;
        inputs.currentYear = 2025;
        const FieldOutcome outcome = dateFieldRule(inputs);
        EXPECT_EQ(outcome.ending, c.ending) << c.text;
        EXPECT_EQ(outcome.shownText, c.shown) << c.text;
        EXPECT_EQ(outcome.warning, c.warning) << c.text;
    }
}

TEST(DateFieldRule, TheNowFieldAndTheLastSourceYearFieldOfTheGroup) {
    const GroupDefinition group = groupOf({{"T\xE6llings\xE5r", "Kilde\xE5r", "Tal     "},
                                           {"Brug dags dato", "Now"},
                                           {"Dato", "", "Dato    "},
                                           {"Andet \xE5r", "Kilde\xE5r", "Tal     "},
                                           {"F\xF8" "dt", "", "Alder   "}});
    const GroupTexts texts = {"1787", "Ja", "", "1801", "10 maj"};
    DateFieldInputs inputs;
    findDateReferences(group, texts, 3, inputs);
    EXPECT_EQ(inputs.nowFieldText, "Ja");
    EXPECT_EQ(inputs.sourceYearText, "1801");
    findDateReferences(group, texts, 5, inputs);
    EXPECT_EQ(inputs.nowFieldText, std::nullopt);
    EXPECT_EQ(inputs.sourceYearText, "1801");
    findDateReferences(group, texts, 1, inputs);
    EXPECT_EQ(inputs.nowFieldText, std::nullopt);
}

}  // namespace
}  // namespace vurn
