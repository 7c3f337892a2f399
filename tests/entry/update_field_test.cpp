// Leaving a field of the entry form on the shipped census definition: the rule its keyword and
// type choose runs on the real field windows (CEN-1801 persons and the documentation page).
#include <gtest/gtest.h>

#include "entry/accept.h"
#include "entry_program.h"
#include "input/input_services.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;
constexpr int kHousehold = 4;    // "Husstandsnr.", 4 characters
constexpr int kName = 6;         // "Abc:02"
constexpr int kSex = 7;          // "CMK"
constexpr int kMarital = 9;      // "C U G E S F"
constexpr int kPosition = 10;    // "A:03"

class LeavingAField : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.openForEntry();
        program.selectTab(kPersons1801);
        program.boxes.clear();
    }
    // Types the text into the field and leaves it as the keyboard does; true: the focus may go.
    bool leave(int g, int f, const std::string& text) {
        program.type(g, f, text);
        int field = f, group = g, next = f + 1;
        return UPDATEFIELD(field, group, next, false);
    }

    EntryProgram program;
};

TEST_F(LeavingAField, PersonFieldsAreCompletedByTheirKeywords) {
    struct Case {
        int field;
        std::string typed, shown;
    };
    const std::vector<Case> cases = {
        {kName, "anders von hansen-berg", "Anders von Hansen-Berg"},
        {kPosition, "husmand-enke i byen", "Husmand-Enke i byen"},
        {kMarital, "g", "G"},
        {kMarital, "q", ""},
        {kHousehold, " 12", "12"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(leave(kPersons1801, c.field, c.typed)) << c.typed;
        EXPECT_EQ(program.text(kPersons1801, c.field), c.shown) << c.typed;
    }
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(LeavingAField, TheSexFieldIsFilledFromTheFirstNameAndAnUnknownLetterKeepsTheFocus) {
    SET_SEX("Maren", 'K');
    EXPECT_TRUE(leave(kPersons1801, kName, "hansdatter, maren"));
    EXPECT_EQ(program.text(kPersons1801, kName), "Hansdatter, Maren");
    EXPECT_EQ(program.text(kPersons1801, kSex), "K");

    EXPECT_FALSE(leave(kPersons1801, kSex, "x"));
    EXPECT_EQ(program.text(kPersons1801, kSex), "");
}

TEST_F(LeavingAField, ATooLongTextIsCutWithTheWarning) {
    EXPECT_TRUE(leave(kPersons1801, kHousehold, "123456"));
    EXPECT_EQ(program.text(kPersons1801, kHousehold), "1234");
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_EQ(program.boxes.texts()[0].rfind("Teksten er for lang - alt efter * droppes", 0), 0u);
}

TEST_F(LeavingAField, TheRememberStepKeepsThePreviousValueForEquals) {
    EXPECT_TRUE(leave(kPersons1801, kName, "maren hansdatter"));
    EXPECT_TRUE(leave(kPersons1801, kName, "="));
    EXPECT_EQ(program.text(kPersons1801, kName), "Maren Hansdatter");
}

}  // namespace
}  // namespace vurn::test
