// The commands of the entry window without a window: the storing of a record (ACCEPT_DATA), the
// new record's defaults (NEW_DATA) and the project pages' save run on a fake of the entry
// window's port, against the store on an in-memory file system. What the whole-program tests
// see only through the widgets shows here directly: which field takes the focus, what each
// field window is given, which window steps a command starts, what reaches the file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/installed_state.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/project_base.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/user_profiles.h"
#include "store/base_io.h"
#include "store/store_fixture.h"

namespace vurn::test {
namespace {

using Field = std::pair<int, int>;

// The entry window's port kept in memory: the field texts, the focus, the stop setup, the link
// buttons, and the window steps in the order the commands start them.
class FakeEntryWindows : public EntryWindows {
public:
    std::string fieldText(int group, int field) override {
        const auto it = texts.find({group, field});
        return it == texts.end() ? std::string() : it->second;
    }
    void setFieldText(int group, int field, std::string_view text) override { texts[{group, field}] = std::string(text); }
    std::string textAsShown(int group, int field, std::string_view value) override {
        return std::string(trimRight(value));
    }
    void focusField(int group, int field) override { focus = {group, field}; }
    std::pair<int, int> focusedField() override { return focus; }
    bool cursorStopsAt(int group, int field) override { return passedOver.count({group, field}) == 0; }
    void enableLinkButton(int group, bool enable) override { linkButtonEnabled[group] = enable; }
    void showNavigation(int group) override { steps.push_back("navigation " + decimal(group)); }
    void pressButton(int controlId) override { steps.push_back("press " + decimal(controlId)); }
    void updateDocumentation() override { steps.push_back("documentation"); }

    std::map<Field, std::string> texts;
    Field focus{0, 0};
    std::set<Field> passedOver;  // the fields the cursor passes over
    std::map<int, bool> linkButtonEnabled;
    std::vector<std::string> steps;
};

// The store on an in-memory transcription file of the form given, the entry state, the form
// installed as the program installs it, and the fake port.
class EntryCommandsTest : public StoreTest {
protected:
    // The transcription's file is created and open; projectBase: the project base instead.
    explicit EntryCommandsTest(const std::vector<GroupPlan>& groups, bool projectBase = false) {
        host.formDefinition = makeForm(groups);
        entry.TranscriptionNumber = fixedWidth(host.transcription, 8);
        entry.ProjectBaseName = fixedWidth(host.projectBase, 16);
        if (projectBase) {
            EXPECT_TRUE(OPEN_BASE(3, host.projectBase, true, "N"));
        } else {
            createFile();
        }
    }

    // The texts of group g's fields 1..n as the windows show them.
    std::vector<std::string> shown(int group) {
        std::vector<std::string> out;
        for (int f = 1; f <= fieldCountOf(group); ++f) out.push_back(windows.fieldText(group, f));
        return out;
    }

    // A new record of group g at the end, as "&Ny" prepares it.
    void startNewRecord(int group, std::int32_t seq, RecordMode mode, std::int32_t parentReference = 0,
                        std::int32_t linkNumber = 0) {
        entry.currentGroup = group;
        std::int32_t status = 0;
        NEW_DATA(status, seq, parentReference, linkNumber, mode);
        ASSERT_EQ(status, 0);
    }

    EntryState entry;
    Installation<EntryState> entryInstalled{entry};
    Installation<FormDefinition> formInstalled{host.formDefinition};
    FakeEntryWindows windows;
    Installation<EntryWindows> windowsInstalled{windows};
};

// One group "Hus": a number the program counts, a mandatory address and the residents.
class AcceptTest : public EntryCommandsTest {
protected:
    AcceptTest() : EntryCommandsTest({{"Hus", {{"Nr", "Auto", "Nr"}, {"Adresse", "", "Adresse"}, {"Beboere", "", "Beboere"}}}}) {
        host.formDefinition.group(1).fields.at(2).obligatory = "Ja";
    }
};

TEST_F(AcceptTest, AnEmptyMandatoryFieldIsToldAndFocusedAndNothingIsSaved) {
    startNewRecord(1, 1, RecordMode::append);
    windows.texts[{1, 3}] = "4";
    windows.focus = {1, 3};

    EXPECT_FALSE(ACCEPT_DATA());

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Manglende obligatoriske data - felt nr.  2 - Adresse"});
    EXPECT_EQ(windows.focus, (Field{1, 2}));
    EXPECT_EQ(entry.currentField, 2);
    EXPECT_TRUE(windows.steps.empty());
    EXPECT_EQ(recordCountOf(1), 0);
    EXPECT_TRUE(store.cursors.at(1).modified);  // what was typed is kept for the next try
    EXPECT_EQ(entry.EditMode.at(1), RecordMode::append);
    EXPECT_EQ(partTexts(fileBytes(), 1), std::vector<std::string>{});
}

TEST_F(AcceptTest, TheTypedTextsAreSavedAndTheFirstRecordUpdatesTheDocumentation) {
    startNewRecord(1, 1, RecordMode::append);
    windows.texts[{1, 1}] = "1*";  // an "Auto" number marked by hand: kept without the mark
    windows.texts[{1, 2}] = "Algade 3   ";
    windows.texts[{1, 3}] = "4";

    EXPECT_TRUE(ACCEPT_DATA());

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(shown(1), (std::vector<std::string>{"1", "Algade 3   ", "4"}));
    EXPECT_EQ(recordCountOf(1), 1);
    EXPECT_FALSE(store.cursors.at(1).modified);
    EXPECT_EQ(windows.steps, (std::vector<std::string>{"navigation 1", "documentation"}));
    EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", "Algade 3", "4"}));
    EXPECT_EQ(store.values.prevValues.at(1).at(2), "Algade 3");
}

TEST_F(AcceptTest, ANewRecordLeftEmptyIsGivenUpWithoutASave) {
    startNewRecord(1, 1, RecordMode::append);

    EXPECT_TRUE(ACCEPT_DATA());

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(entry.EditMode.at(1), RecordMode::browse);
    EXPECT_EQ(recordCountOf(1), 0);
    EXPECT_TRUE(windows.steps.empty());
}

TEST_F(AcceptTest, ARecordTheDiskRefusesStaysModifiedAndTheCallerKeepsIt) {
    append(1, {"1", "Algade 3", "4"});
    startNewRecord(1, 2, RecordMode::append);
    windows.texts[{1, 2}] = "Algade 5";
    files.plan({.failWrite = 1, .failLaterWrites = true});

    EXPECT_FALSE(ACCEPT_DATA());

    EXPECT_FALSE(boxes.texts().empty());  // the store's own message of the failed save
    EXPECT_TRUE(store.cursors.at(1).modified);
    EXPECT_EQ(entry.EditMode.at(1), RecordMode::append);
    EXPECT_TRUE(windows.steps.empty());
    EXPECT_EQ(partTexts(fileBytes(), 1).size(), 1u);  // the record saved before is all the file holds
}

// A house and its persons: the child group's keywords fill a new person from the house.
class NewChildTest : public EntryCommandsTest {
protected:
    NewChildTest() : EntryCommandsTest(householdGroups()) {}
};

TEST_F(NewChildTest, ANewFirstChildTakesItsParentsValuesAndTheFocusGoesToTheFirstFieldTheCursorStopsAt) {
    const std::int32_t house = append(1, {"1", "0", " ---", "Algade 3"});
    store.cursors.at(1).currentPost = house;
    windows.passedOver.insert({2, 4});  // the name field is passed over by the stop setup
    windows.texts[{2, 4}] = "Ole";      // what the window showed before

    startNewRecord(2, 1, RecordMode::firstChild, house, 1);

    EXPECT_EQ(shown(2), (std::vector<std::string>{"1", decimal(house), "1", "", " Algade 3", " ---", "", "", "", ""}));
    EXPECT_EQ(windows.focus, (Field{2, 9}));
    EXPECT_EQ(entry.EditMode.at(2), RecordMode::firstChild);
    EXPECT_EQ(store.cursors.at(2).seq, 1);
    EXPECT_EQ(store.cursors.at(2).currentPost, 0);
    EXPECT_FALSE(store.cursors.at(2).modified);
    EXPECT_EQ(entry.PendingStartTexts, shown(2));
}

TEST_F(NewChildTest, ANewHouseCountsNoChildrenAndItsLinkButtonIsOff) {
    startNewRecord(1, 1, RecordMode::append);

    EXPECT_EQ(shown(1), (std::vector<std::string>{"1", "0", " ---", ""}));
    EXPECT_EQ(windows.linkButtonEnabled[1], false);
    EXPECT_EQ(windows.focus, (Field{1, 4}));
}

// The user page of the project base: its texts saved as a profile.
class ProjectPageTest : public EntryCommandsTest {
protected:
    ProjectPageTest() : EntryCommandsTest({{"Hus", {{"Adresse", "", "Adresse"}}}}, true) {
        host.formDefinition.group(user()).fields.at(2).fieldLength = 8;
    }
    int user() const { return host.formDefinition.userGroup; }
};

TEST_F(ProjectPageTest, AnOverLongTextIsCutWithTheWarningAndTheCutTextIsStoredAndShown) {
    entry.EditMode.at(user()) = RecordMode::append;
    windows.texts[{user(), 1}] = "MH";
    windows.texts[{user(), 2}] = "Maren Hansdatter";

    EXPECT_TRUE(storeProjectPage(user(), true));

    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Teksten er for lang - alt efter * droppes")) << boxes.texts()[0];
    EXPECT_EQ(shown(user()), (std::vector<std::string>{"MH", "Maren Ha"}));
    EXPECT_EQ(recordCountOf(user()), 1);
    EXPECT_EQ(readValues(user(), 1), (std::vector<std::string>{"MH", "Maren Ha"}));
    EXPECT_EQ(entry.EditMode.at(user()), RecordMode::browse);
}

TEST_F(ProjectPageTest, ANewProfileWithoutAnIdGetsOneFromTheNamesInitialsThatNoOtherProfileHas) {
    host.formDefinition.group(user()).fields.at(1).obligatory = "Ja";
    host.formDefinition.group(user()).fields.at(2).fieldLength = 40;
    for (const char* name : {"Anna Marie Berg", "Aage Mikkel Bro"}) {
        entry.NewUserProfile = true;
        entry.EditMode.at(user()) = RecordMode::append;
        store.cursors.at(user()).modified = false;
        windows.texts[{user(), 1}] = "";
        windows.texts[{user(), 2}] = name;

        EXPECT_TRUE(ACCEPT_USER()) << name;
    }

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(windows.texts[(Field{user(), 1})], "AMB2");
    EXPECT_EQ(entry.UserId, "AMB2  ");
    EXPECT_EQ(readValues(user(), 1), (std::vector<std::string>{"AMB", "Anna Marie Berg"}));
    EXPECT_EQ(readValues(user(), 2), (std::vector<std::string>{"AMB2", "Aage Mikkel Bro"}));
}

}  // namespace
}  // namespace vurn::test
