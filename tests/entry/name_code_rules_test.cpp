// Name fields ("Abc", "A:") and code fields ("CMKU", "CMK", "C " lists, "CJa", "C"), and the
// letter a register's marriages take from their two dates.
#include <gtest/gtest.h>

#include "entry/group_fixture.h"
#include "entry/rules/code_rules.h"
#include "entry/rules/entry_letter.h"
#include "entry/rules/name_rules.h"

namespace vurn {
namespace {

using test::groupOf;

// NameWords as the definition reader builds it: a blank, the "abc" list, then the sex lists.
const char* const kNameWords = " von van de la af du Anders Peter Maren";

struct NameCase {
    const char* text;
    const char* shown;
    const char* firstName;
};

TEST(NameRule, FirstLettersUpperCasedExceptTheSmallWords) {
    const NameCase cases[] = {
        {"anders von hansen-berg", "Anders von Hansen-Berg", "Anders von Hansen-Berg"},
        {"hansen, peter", "Hansen, Peter", "Peter"},
        {"hansen,   maren kirstine", "Hansen,   Maren Kirstine", "Maren Kirstine"},
        {"de la cour", "de la Cour", "de la Cour"},             // small words keep their letter, first word too
        {"jens af ribe", "Jens af Ribe", "Jens af Ribe"},
        {"\xF8rsted \xE6" "bel\xF8", "\xD8rsted \xC6" "bel\xF8", "\xD8rsted \xC6" "bel\xF8"},  // Latin-1 letters
        {"McDONALD jens", "McDONALD Jens", "McDONALD Jens"},     // nothing is lower-cased
        {"per--hansen", "Per--Hansen", "Per--Hansen"},
        {"ole  hansen", "Ole  Hansen", "Ole  Hansen"},
        {"vonhansen", "Vonhansen", "Vonhansen"},                // a small word only as a whole word
        {"x", "X", "X"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const NameOutcome outcome = nameRule(c.text, kNameWords, std::nullopt);
        EXPECT_EQ(outcome.text, c.shown) << c.text;
        EXPECT_EQ(outcome.firstName, c.firstName) << c.text;
        EXPECT_FALSE(outcome.fillSexField);
    }
}

TEST(NameRule, TheSexFieldAfterTheNameIsFilledUnlessItHoldsALetter) {
    const GroupDefinition group = groupOf({{"Navn", "Abc:02"}, {"K\xF8n", "CMKU"}, {"Alder", ""}, {"Navn", "Abc"}});
    const GroupTexts empty = {"hansen, peter", "", "", "x"};
    ASSERT_TRUE(sexFieldAfter(group, empty, 1));
    EXPECT_TRUE(nameRule("hansen, peter", kNameWords, sexFieldAfter(group, empty, 1)).fillSexField);
    for (const char* letter : {"K", "k", " m", "U"}) {
        const GroupTexts filled = {"hansen, peter", letter, "", ""};
        EXPECT_FALSE(nameRule("hansen, peter", kNameWords, sexFieldAfter(group, filled, 1)).fillSexField) << letter;
    }
    const GroupTexts crossed = {"hansen, peter", "X", "", ""};
    EXPECT_TRUE(nameRule("hansen, peter", kNameWords, sexFieldAfter(group, crossed, 1)).fillSexField);
    EXPECT_FALSE(sexFieldAfter(group, empty, 2));  // the next field is no sex field
    EXPECT_FALSE(sexFieldAfter(group, empty, 4));  // the last field has no field after it
}

TEST(FirstWordRule, FirstLetterAndTheLettersAfterADashInTheFirstWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"tjenestekarl", "Tjenestekarl"},
        {"gaardmand-enke hos ham", "Gaardmand-Enke hos ham"},
        {"husmand og skr\xE6" "dder-mester", "Husmand og skr\xE6" "dder-mester"},
        {"a-b-c", "A-B-C"},
        {"enke-", "Enke-"},
        {"\xE6" "gtemand", "\xC6" "gtemand"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(firstWordRule(text), shown) << text;
}

struct SexCase {
    const char* text;
    const char* keyword;
    char found;  // what FIND_SEX gives for the first name
    FieldEnding ending;
    std::optional<std::string> shown;
    std::optional<char> setSex;
};

TEST(SexCodeRule, TheLetterMustStandInTheKeyword) {
    const SexCase cases[] = {
        {"", "CMKU", 'M', FieldEnding::Remember, "M", 'M'},
        {"", "CMKU", ' ', FieldEnding::Remember, "", ' '},      // no sex known: the field stays empty
        {"", "CMKU", 'X', FieldEnding::KeepFocus, "", std::nullopt},  // a name learned with two letters
        {"k", "CMKU", 'M', FieldEnding::Remember, "K", 'K'},
        {"kvinde", "CMK", ' ', FieldEnding::Remember, "K", 'K'},
        {"u", "CMKU", ' ', FieldEnding::Remember, "U", 'U'},
        {"u", "CMK", ' ', FieldEnding::KeepFocus, "", std::nullopt},
        {"x", "CMKU", 'M', FieldEnding::KeepFocus, "", ' '},    // forgets the learned sex, focus stays
        {"q", "CMKU", ' ', FieldEnding::KeepFocus, "", std::nullopt},
        {"c", "CMKU", ' ', FieldEnding::KeepFocus, "", std::nullopt},  // the leading C is no code
        {"m??", "CMKU", ' ', FieldEnding::Leave, std::nullopt, std::nullopt},
        {"!!", "CMK", 'K', FieldEnding::Leave, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const SexCodeOutcome outcome = sexCodeRule(c.text, c.keyword, c.found);
        EXPECT_EQ(outcome.outcome.ending, c.ending) << c.text << " " << c.keyword;
        EXPECT_EQ(outcome.outcome.shownText, c.shown) << c.text << " " << c.keyword;
        EXPECT_EQ(outcome.setSex, c.setSex) << c.text << " " << c.keyword;
        EXPECT_EQ(outcome.outcome.warning, "");
    }
}

TEST(SexCodeRule, TheFirstNameComesFromTheNearestNameFieldBefore) {
    const GroupDefinition group = groupOf({{"Navn", "Abc:02"}, {"Mand", "Abc"}, {"Alder", ""}, {"K\xF8n", "CMKU"}});
    EXPECT_EQ(firstNameForSexCode(group, {"Hansen, Peter", "Jensen,  Maren Sofie", "40", ""}, 4), "Maren Sofie");
    EXPECT_EQ(firstNameForSexCode(group, {"x", "Maren", "40", ""}, 4), "Maren");
    EXPECT_EQ(firstNameForSexCode(group, {"x", "\"Maren\"", "40", ""}, 4), "");
    EXPECT_EQ(firstNameForSexCode(group, {"Peter", "Maren", "", ""}, 1), "");  // nothing before field 1
    EXPECT_EQ(firstNameForSexCode(group, {"Peter"}, 4), "");                   // fewer texts than fields
}

struct CodeCase {
    const char* text;
    FieldEnding ending;
    std::optional<std::string> shown;
};

void expectCodes(FieldOutcome (*rule)(std::string_view, std::string_view), const char* keyword,
                 std::initializer_list<CodeCase> cases) {
    for (const auto& c : cases) {
        const FieldOutcome outcome = rule(c.text, keyword);
        EXPECT_EQ(outcome.ending, c.ending) << keyword << " / " << c.text;
        EXPECT_EQ(outcome.shownText, c.shown) << keyword << " / " << c.text;
        EXPECT_EQ(outcome.warning, "");
    }
}

TEST(CodeListRule, CodesWithADefault) {
    expectCodes(codeListRule, "C M K &U",
                {{"", FieldEnding::Remember, "U"},
                 {"m", FieldEnding::Remember, "M"},
                 {"Mand", FieldEnding::Remember, "M"},
                 {"k", FieldEnding::Remember, "K"},
                 {"u", FieldEnding::Remember, "U"},
                 {"q", FieldEnding::Leave, ""},
                 {"c", FieldEnding::Leave, ""},
                 {"m??", FieldEnding::Leave, std::nullopt}});
    expectCodes(codeListRule, "C U G E S F",
                {{"", FieldEnding::Leave, std::nullopt},  // no default: the field stays empty
                 {"g", FieldEnding::Remember, "G"},
                 {"f", FieldEnding::Remember, "F"}});
    expectCodes(codeListRule, "C HMB KMB",
                {{"k", FieldEnding::Remember, "KMB"}, {"hmb", FieldEnding::Remember, "HMB"}, {"x", FieldEnding::Leave, ""}});
    expectCodes(codeListRule, "C &I M O", {{"", FieldEnding::Remember, "I"}, {"o", FieldEnding::Remember, "O"}});
    expectCodes(codeListRule, "C M - K",
                {{"k", FieldEnding::Leave, ""},  // a code right after a lone "-" is not offered
                 {"-", FieldEnding::Remember, "-"},
                 {"m", FieldEnding::Remember, "M"}});
}

TEST(TwoLetterCodeRule, PairsAfterTheC) {
    expectCodes(twoLetterCodeRule, "CJaNe",
                {{"", FieldEnding::Remember, "Ja"},
                 {"j", FieldEnding::Remember, "Ja"},
                 {"n", FieldEnding::Remember, "Ne"},
                 {"nej", FieldEnding::Remember, "Ne"},
                 {"q", FieldEnding::Leave, ""},
                 {"c", FieldEnding::Leave, ""},  // the leading C is no code
                 {"j!!", FieldEnding::Leave, std::nullopt}});
}

TEST(OneLetterCodeRule, LettersAfterTheC) {
    expectCodes(oneLetterCodeRule, "CU",
                {{"", FieldEnding::Remember, "U"},
                 {"u", FieldEnding::Remember, "U"},
                 {"udtr\xE6k", FieldEnding::Remember, "U"},
                 {"q", FieldEnding::Leave, ""},
                 {"c", FieldEnding::Leave, ""},
                 {"??", FieldEnding::Leave, std::nullopt}});
    expectCodes(oneLetterCodeRule, "CMKUX", {{"x", FieldEnding::Remember, "X"}, {"", FieldEnding::Remember, "M"}});
    // the import marker after the codes holds no code
    expectCodes(oneLetterCodeRule, "CTVB,VTVB=3",
                {{"b", FieldEnding::Remember, "B"}, {"3", FieldEnding::Leave, ""}, {",", FieldEnding::Leave, ""}});
}

// The marriages of the register: 2 betrothal date, 3 wedding date, 4 the letter field, 5 a date
// of no letter. The letter a blank letter field takes is the one the import gives a record
// with the same dates.
TEST(EntryLetter, TheLetterFieldTakesTheLetterOfTheDatesShown) {
    const GroupDefinition group = groupOf({{"L\xF8" "benr.", "Auto"},
                                           {"Trolovelsesdato", ",VTVB=1", "Dato    "},
                                           {"Vielsesdato", ",VTVB=2", "Dato    "},
                                           {"Indf\xF8rsel", "CTVB,VTVB=3"},
                                           {"Lysningsdato", ",VTVB=0", "Dato    "}});
    struct Case {
        const char* betrothal;
        const char* wedding;
        char letter;
    };
    const Case cases[] = {
        {"", "", 'V'},  {"3 maj 1850", "", 'T'},  {"", "1 jun 1850", 'V'}, {"3 maj 1850", "1 jun 1850", 'B'},
        {"-", " - ", 'V'},  // a lone "-" stands for nothing, as in the lists the import reads
        {"??", "1 jun 1850", 'B'},
    };
    for (const Case& c : cases) {
        const GroupTexts texts{"1", c.betrothal, c.wedding, "", "2 apr 1850"};
        EXPECT_EQ(entryLetterOfForm(group, texts, 4), c.letter) << c.betrothal << " / " << c.wedding;
        EXPECT_EQ(entryLetter(markedFieldHoldsData(c.betrothal), markedFieldHoldsData(c.wedding)), c.letter);
    }
    for (const int notTheLetterField : {0, 2, 3, 5, 6}) {
        EXPECT_EQ(entryLetterOfForm(group, {"1", "3 maj 1850", "1 jun 1850", "", ""}, notTheLetterField), std::nullopt)
            << notTheLetterField;
    }
    EXPECT_EQ(entryLetterMarkOf("Huskes,VTVB=0"), EntryLetterMark::Date);
    EXPECT_EQ(entryLetterMarkOf("CTVB,VTVB=3"), EntryLetterMark::Letter);
    EXPECT_EQ(entryLetterMarkOf("CTVB,VTVB=7"), EntryLetterMark::None);
    EXPECT_EQ(entryLetterMarkOf("CTVB,VTVB="), EntryLetterMark::None);
}

// What a blank field shows when the cursor enters it: a code field its default, the marriages'
// letter field the letter of the dates above it (never the "T" that "CTVB" would give).
TEST(EnteringDefault, CodeFieldsOfferTheirDefaultAndTheLetterFieldTheLetterOfItsDates) {
    const GroupDefinition group = groupOf({{"L\xF8" "benr.", "Auto"},
                                           {"Trolovelsesdato", ",VTVB=1", "Dato    "},
                                           {"Vielsesdato", ",VTVB=2", "Dato    "},
                                           {"Indf\xF8rsel", "CTVB,VTVB=3"},
                                           {"Bogtype", "CU"},
                                           {"D\xF8" "bt", "CJaNe"},
                                           {"K\xF8n", "CMKU"},
                                           {"Korrekturl\xE6ser", "CorrID"},
                                           {"Navn", "Abc:01"}});
    struct Case {
        const char* betrothal;
        const char* wedding;
        int field;
        std::optional<std::string> offered;
    };
    const Case cases[] = {
        {"3 maj 1850", "1 jun 1850", 4, "B"}, {"", "1 jun 1850", 4, "V"}, {"3 maj 1850", "", 4, "T"},
        {"", "", 4, "V"},  {"", "", 5, "U"},  {"", "", 6, "Ja"}, {"", "", 7, std::nullopt},
        {"", "", 8, std::nullopt}, {"", "", 9, std::nullopt},
        {"", "", 10, std::nullopt},  // no such field
    };
    for (const Case& c : cases) {
        const GroupTexts texts{"1", c.betrothal, c.wedding, "", "", "", "", "", ""};
        EXPECT_EQ(enteringDefault(group, texts, c.field), c.offered) << c.field << ": " << c.betrothal << " / " << c.wedding;
    }
}

}  // namespace
}  // namespace vurn
