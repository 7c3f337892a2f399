// Leaving a field of the shipped census definition (UPDATEFIELD) on the fakes of the entry
// window's ports: the rule each field's keyword and type choose, on a new person of CEN-1801 and
// on the documentation page being corrected. The window tests (update_field_test.cpp) keep what
// needs the program: the project base looked up from a data group, a box with its own loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_fakes.h"
#include "core/text.h"
#include "entry/commands/update_field.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;
constexpr int kHousehold = 4;    // "Husstandsnr.", 4 characters
constexpr int kName = 6;         // "Abc:02"
constexpr int kSex = 7;          // "CMK"
constexpr int kMarital = 9;      // "C U G E S F"
constexpr int kPosition = 10;    // "A:03"

// A new person of CEN-1801 being typed, the census edition's parish list beside the program.
class LeavingACensusField : public EntryCommandsTest {
protected:
    LeavingACensusField() : EntryCommandsTest(shippedCensusForm()) {
        writeFile(aidsHost.folder / "sogne.csv", readFile(std::string(VURN_DATA_DIR) + "/cenA_sogne.csv"));
        input.entryHost = &aidsHost;
        startNewRecord(kPersons1801, 1, RecordMode::append);
    }
    // The text typed into the field's window and the field left as the keyboard leaves it; true:
    // the focus may go.
    bool leave(int g, int f, const std::string& text) {
        int next = f + 1;
        return leaveWithNext(g, f, text, next);
    }
    bool leaveWithNext(int g, int f, const std::string& text, int& next) {
        windows.texts[{g, f}] = text;
        int field = f, group = g;
        return updateField(store, field, group, next, false);
    }
    std::string text(int g, int f) { return windows.fieldText(g, f); }

    InputState input;
    Installation<InputState> inputInstalled{input};
    ParishListHost aidsHost{host.formDefinition};
};

TEST_F(LeavingACensusField, PersonFieldsAreCompletedByTheirKeywords) {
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
        EXPECT_EQ(text(kPersons1801, c.field), c.shown) << c.typed;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LeavingACensusField, TheSexFieldIsFilledFromTheFirstNameAndAnUnknownLetterKeepsTheFocus) {
    SET_SEX("Maren", 'K');
    EXPECT_TRUE(leave(kPersons1801, kName, "hansdatter, maren"));
    EXPECT_EQ(text(kPersons1801, kName), "Hansdatter, Maren");
    EXPECT_EQ(text(kPersons1801, kSex), "K");

    EXPECT_FALSE(leave(kPersons1801, kSex, "x"));
    EXPECT_EQ(text(kPersons1801, kSex), "");
}

TEST_F(LeavingACensusField, ATooLongTextIsCutWithTheWarning) {
    EXPECT_TRUE(leave(kPersons1801, kHousehold, "123456"));
    EXPECT_EQ(text(kPersons1801, kHousehold), "1234");
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("Teksten er for lang - alt efter * droppes", 0), 0u);
}

TEST_F(LeavingACensusField, TheRememberStepKeepsThePreviousValueForEquals) {
    EXPECT_TRUE(leave(kPersons1801, kName, "maren hansdatter"));
    EXPECT_TRUE(leave(kPersons1801, kName, "="));
    EXPECT_EQ(text(kPersons1801, kName), "Maren Hansdatter");
}

// The documentation page being corrected, as "&Ret" leaves it.
class LeavingADocumentationField : public LeavingACensusField {
protected:
    LeavingADocumentationField() {
        doc = host.formDefinition.docGroup;
        entry.currentGroup = doc;
        entry.EditMode.at(doc) = RecordMode::correct;
    }
    void setKeyword(int g, int f, const std::string& keyword) {
        host.formDefinition.field(g, f).keyword = fixedWidth(keyword, 50);
    }

    static constexpr int kParish = 3, kParishCode = 4, kHundred = 5, kCounty = 6, kYear = 9, kPeriod = 10;
    static constexpr int kEntryDate = 16, kDataFolder = 27;
    int doc = 0;
};

TEST_F(LeavingADocumentationField, DatesAreWrittenInTheProgramsFormAndAnUnreadableYearKeepsTheFocus) {
    for (const std::string typed : {"10/5 1789", "10.5.1789", "10-05-1789", "10 MAJ 1789", "10051789"}) {
        EXPECT_TRUE(leave(doc, kEntryDate, typed)) << typed;
        EXPECT_EQ(text(doc, kEntryDate), "10 maj 1789") << typed;
    }
    EXPECT_TRUE(boxes.texts().empty());

    EXPECT_FALSE(leave(doc, kEntryDate, "10 maj 17x9"));
    EXPECT_EQ(text(doc, kEntryDate), "");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Skriv datoen som f.eks. 10 maj 1789"});
}

TEST_F(LeavingADocumentationField, TheSourceYearCompletesADateWithoutAYear) {
    setKeyword(doc, kYear, "Kilde\xE5r");
    windows.texts[{doc, kYear}] = "1801";
    EXPECT_TRUE(leave(doc, kEntryDate, "10 maj"));
    EXPECT_EQ(text(doc, kEntryDate), "10 maj 1801");
}

TEST_F(LeavingADocumentationField, AParishCodeFillsTheFieldsByTheirLabelsAndRaisesTheNextField) {
    windows.texts[{doc, kParish}] = "Aagerup";
    int next = kParishCode + 1;
    leaveWithNext(doc, kParishCode, "01071", next);
    EXPECT_EQ(next, kCounty);
    EXPECT_EQ(text(doc, kHundred), "S\xF8mme");
    EXPECT_EQ(text(doc, kCounty), "K\xF8" "benhavns");
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LeavingADocumentationField, AReversedPeriodIsRefused) {
    EXPECT_TRUE(leave(doc, kPeriod, "1814-1835"));
    EXPECT_FALSE(leave(doc, kPeriod, "1835-1814"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Start\xE5ret skal st\xE5 f\xF8rst"});
}

TEST_F(LeavingADocumentationField, TheDataFolderIsCreatedLevelByLevelAndAnImpossibleOneKeepsTheFocus) {
    TempFolder start;
    const std::string base = programPath(start.path());
    EXPECT_TRUE(leave(doc, kDataFolder, base + "/arkiv/nye"));
    EXPECT_EQ(text(doc, kDataFolder), base + "/arkiv/nye/");
    EXPECT_EQ(entry.DataFolder, base + "/arkiv/nye/");
    EXPECT_TRUE(std::filesystem::is_directory(start / "arkiv" / "nye"));
    EXPECT_TRUE(boxes.texts().empty());

    writeFile(start / "fil", "x");
    EXPECT_FALSE(leave(doc, kDataFolder, base + "/fil/nye"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Stien indeholder forbudte tegn - brug Gennemse..."});
}

}  // namespace
}  // namespace vurn::test
