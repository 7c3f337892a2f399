// Leaving a field of the entry form on the shipped census definition: the rule its keyword and
// type choose runs on the real field windows (CEN-1801 persons and the documentation page).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry/commands/update_field.h"
#include "entry_program.h"
#include "input/input_aids.h"
#include "platform/timers.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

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
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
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

// The documentation page, opened from the start page and changed with "&Ret".
class LeavingADocumentationField : public LeavingAField {
protected:
    void SetUp() override {
        LeavingAField::SetUp();
        program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        doc = program.form().docGroup;
        program.entry().EditMode.at(doc) = RecordMode::correct;
        program.boxes.clear();
    }
    void setKeyword(int g, int f, const std::string& keyword) {
        program.shell().definition.field(g, f).keyword = fixedWidth(keyword, 50);
    }
    int leaveWithNext(int g, int f, const std::string& text) {
        program.type(g, f, text);
        int field = f, group = g, next = f + 1;
        UPDATEFIELD(field, group, next, false);
        return next;
    }

    static constexpr int kParish = 3, kParishCode = 4, kHundred = 5, kCounty = 6, kYear = 9, kPeriod = 10;
    static constexpr int kEntryDate = 16;
    int doc = 0;
};

TEST_F(LeavingADocumentationField, DatesAreWrittenInTheProgramsFormAndAnUnreadableYearKeepsTheFocus) {
    for (const std::string typed : {"10/5 1789", "10.5.1789", "10-05-1789", "10 MAJ 1789", "10051789"}) {
        EXPECT_TRUE(leave(doc, kEntryDate, typed)) << typed;
        EXPECT_EQ(program.text(doc, kEntryDate), "10 maj 1789") << typed;
    }
    EXPECT_TRUE(program.boxes.texts().empty());

    EXPECT_FALSE(leave(doc, kEntryDate, "10 maj 17x9"));
    EXPECT_EQ(program.text(doc, kEntryDate), "");
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Skriv datoen som f.eks. 10 maj 1789"});
}

TEST_F(LeavingADocumentationField, TheSourceYearCompletesADateWithoutAYear) {
    setKeyword(doc, kYear, "Kilde\xE5r");
    program.type(doc, kYear, "1801");
    EXPECT_TRUE(leave(doc, kEntryDate, "10 maj"));
    EXPECT_EQ(program.text(doc, kEntryDate), "10 maj 1801");
}

TEST_F(LeavingADocumentationField, AParishCodeFillsTheFieldsByTheirLabelsAndRaisesTheNextField) {
    program.type(doc, kParish, "Aagerup");
    EXPECT_EQ(leaveWithNext(doc, kParishCode, "01071"), kCounty);
    EXPECT_EQ(program.text(doc, kHundred), "S\xF8mme");
    EXPECT_EQ(program.text(doc, kCounty), "K\xF8" "benhavns");
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(LeavingADocumentationField, AReversedPeriodIsRefused) {
    EXPECT_TRUE(leave(doc, kPeriod, "1814-1835"));
    EXPECT_FALSE(leave(doc, kPeriod, "1835-1814"));
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Start\xE5ret skal st\xE5 f\xF8rst"});
}

TEST_F(LeavingADocumentationField, TheDataFolderIsCreatedLevelByLevelAndAnImpossibleOneKeepsTheFocus) {
    constexpr int kDataFolder = 27;
    const std::string base = program.startFolderPath().string();
    EXPECT_TRUE(leave(doc, kDataFolder, base + "/arkiv/nye"));
    EXPECT_EQ(program.text(doc, kDataFolder), base + "/arkiv/nye/");
    EXPECT_EQ(program.entry().DataFolder, base + "/arkiv/nye/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/arkiv/nye"));
    EXPECT_TRUE(program.boxes.texts().empty());

    writeFile(program.startFolderPath() / "fil", "x");
    EXPECT_FALSE(leave(doc, kDataFolder, base + "/fil/nye"));
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Stien indeholder forbudte tegn - brug Gennemse..."});
}

TEST_F(LeavingAField, ANumberTypedInADataGroupLeavesTheTranscriptionOpenWhereItStands) {
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kName, "Hans Jensen"}, {8, "40"}});
    program.addDocumentation("k1802", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.pressFrame(dlg101::Ny);  // "&Ny"
    const std::string openBefore = program.store().database.openName;
    const std::int32_t seqBefore = program.store().cursors.at(kPersons1801).seq;
    program.shell().definition.field(kPersons1801, 11).keyword = fixedWidth("DocID", 50);
    program.boxes.clear();

    EXPECT_TRUE(leave(kPersons1801, 11, "k1801"));
    EXPECT_EQ(program.text(kPersons1801, 11), "K1801");
    EXPECT_EQ(program.store().database.openName, openBefore);
    EXPECT_EQ(program.store().cursors.at(kPersons1801).seq, seqBefore);
    EXPECT_EQ(program.text(kPersons1801, kName), "");  // the person's fields keep their own values
}

// A box shown as a real one is: its own event loop runs while it is open, so a timer armed before
// it fires inside it. The box answers OK once the timer has run, and keeps the texts it showed.
class BoxWithItsOwnLoop : public Prompter {
public:
    explicit BoxWithItsOwnLoop(std::function<void()> timerProcedure) : procedure_(std::move(timerProcedure)) {}
    ~BoxWithItsOwnLoop() override { setPrompter(previous_); }
    BoxAnswer show(BoxKind, const std::string& text) override {
        texts.push_back(text);
        bool fired = false;
        armTimer(TimerSlot::FrameIcon, 0, [&] {
            procedure_();
            fired = true;
        });
        EXPECT_TRUE(waitUntil([&] { return fired; }));
        return BoxAnswer::Ok;
    }
    std::vector<std::string> texts;

private:
    std::function<void()> procedure_;
    Prompter* previous_ = setPrompter(this);
};

// The number of a transcription typed in a data group is looked up in the project base aside.
// A box that the opening of the project base shows (here: its header names blocks past the end
// of the file) runs its own loop; a timer that fires in it finds the program's store state, with
// the transcription's file open where it stands, and acts on that.
TEST_F(LeavingAField, ATimerFiringInABoxOfTheProjectBaseLookupActsOnTheTranscriptionsFile) {
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kName, "Hans Jensen"}, {8, "40"}});
    program.addDocumentation("k1802", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.pressFrame(dlg101::Ny);  // "&Ny"
    const std::string transcriptionFile = program.store().database.openName;
    program.shell().definition.field(kPersons1801, 11).keyword = fixedWidth("DocID", 50);
    {
        // The header's last block (word 4, little-endian at offset 12) raised past the file's end.
        const std::filesystem::path base =
            program.startFolderPath() / (std::string(trimRight(program.entry().ProjectBaseName)) + ".vdb");
        std::fstream file(base, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        file.seekp(12);
        const char farLast[4] = {char(0x70), 0, 0, 0};
        file.write(farLast, 4);
    }
    const StoreState* storeSeenByTimer = nullptr;
    std::string fileSeenByTimer;
    BoxWithItsOwnLoop boxes([&] {
        if (storeSeenByTimer != nullptr) return;  // the first box is the one of the look-up
        storeSeenByTimer = &storeState();
        fileSeenByTimer = storeState().database.openName;
    });

    EXPECT_TRUE(leave(kPersons1801, 11, "k1801"));
    ASSERT_GE(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("sidste blok er sat til"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(storeSeenByTimer, &program.store());
    EXPECT_EQ(fileSeenByTimer, transcriptionFile);
    EXPECT_EQ(program.store().database.openName, transcriptionFile);
    EXPECT_EQ(program.text(kPersons1801, 11), "K1801");
}

}  // namespace
}  // namespace vurn::test
