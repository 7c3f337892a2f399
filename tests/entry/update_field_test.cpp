// Leaving a field of the entry form on the shipped census definition where it needs the whole
// program: a transcription's number typed in a data group is looked up in the project base the
// pages made beside the transcription's file, and a box of that look-up runs its own loop. The
// rules each field's keyword and type choose are tested on the command fakes
// (leave_census_field_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/commands/update_field.h"
#include "entry_program.h"
#include "platform/timers.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;
constexpr int kName = 6;

class LeavingAField : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    }
    // Types the text into the field and leaves it as the keyboard does; true: the focus may go.
    bool leave(int g, int f, const std::string& text) {
        program.type(g, f, text);
        int field = f, group = g, next = f + 1;
        return updateField(program.store(), field, group, next, false);
    }

    EntryProgram program;
};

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
