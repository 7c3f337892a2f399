#pragma once
// The commands of the entry window without a window: fakes of the entry window's two ports that
// keep in memory what the commands give the windows and the dialogs, and a fixture that installs
// them with the entry state and the form on the store's in-memory file system. The command tests
// of several files share them.
//
//   class HouseTest : public EntryCommandsTest {
//   protected:
//       HouseTest() : EntryCommandsTest(householdGroups()) {}
//   };
//   TEST_F(HouseTest, ...) {
//       startNewRecord(1, 1, RecordMode::append);
//       windows.texts[{1, 4}] = "Algade 3";      // typed into the field's window
//       EXPECT_TRUE(ACCEPT_DATA());
//       EXPECT_EQ(windows.steps, (std::vector<std::string>{"navigation 1", "documentation"}));
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/installed_state.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "input/input_aids.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

namespace vurn::test {

using Field = std::pair<int, int>;

// The entry window's port kept in memory: the field texts, the focus, the stop setup, the link
// buttons, and the window steps in the order the commands start them.
class FakeEntryWindows : public EntryWindows {
public:
    std::string fieldText(int group, int field) override;
    void setFieldText(int group, int field, std::string_view text) override {
        texts[{group, field}] = std::string(text);
        typed.erase({group, field});
    }
    std::string textAsShown(int group, int field, std::string_view value) override;
    void focusField(int group, int field) override { kept = focus = {group, field}; }
    std::pair<int, int> focusedField() override { return focus; }
    bool typedIntoField(int group, int field) override { return typed.count({group, field}) != 0; }
    void keepFocusedField() override {
        if (focus.second > 0) kept = focus;
    }
    void focusKeptField() override { focus = kept; }
    bool cursorStopsAt(int group, int field) override { return passedOver.count({group, field}) == 0; }
    void enableLinkButton(int group, bool enable) override { linkButtonEnabled[group] = enable; }
    void showNavigation(StoreState&, int group) override;
    void pressButton(int controlId) override;
    void refreshLinkedRecords(StoreState&) override { steps.push_back("linked records"); }
    void updateDocumentation(StoreState&) override { steps.push_back("documentation"); }

    std::map<Field, std::string> texts;
    Field focus{0, 0};
    Field kept{0, 0};  // the field the focus is given back to
    std::set<Field> passedOver;  // the fields the cursor passes over
    std::set<Field> typed;       // the fields the user typed into since their text was set
    std::map<int, bool> linkButtonEnabled;
    std::vector<std::string> steps;
};

// What surrounds the entry form, kept in memory: the start year, the save dialog of the data
// folder answered with chosenFile, and the steps started on the start page and the form.
class FakeEntryShell : public EntryShell {
public:
    int currentYear() override { return 1850; }
    std::string chooseDataFolderFile(const std::string& proposal) override {
        proposals.push_back(proposal);
        return chosenFile;
    }
    // "parts <group> <field>", followed by " offered" when the choice is offered whatever the text names
    void chooseParts(StoreState&, int group, int field, bool, bool forceDialog) override;
    bool selectUser(StoreState&, const std::string&) override { return false; }
    void pressStartPageButton(int controlId) override;
    void pressProjectPageButton(int group, int controlId) override;
    void offerDocumentedTranscription(const std::string& number, bool) override { steps.push_back("offer " + number); }
    bool transcriptionHoldsData() override { return false; }
    void askToFinishImportDocumentation() override { steps.push_back("finish import"); }
    void hideImportButton() override { steps.push_back("hide import"); }
    void applyFormType(StoreState&) override { steps.push_back("form type"); }
    void setImageRoot(const std::string& folder) override { steps.push_back("image root " + folder); }
    void followRecordImage() override { steps.push_back("follow image"); }
    void setImagePosition(const std::string& position) override { steps.push_back("image position " + position); }
    std::string imageReferenceAsShown(std::string_view value) override { return std::string(value); }
    bool showsRecordsOf(const StoreState&) override { return recordsShown; }

    bool recordsShown = true;             // the store shows its records in the entry window
    std::string chosenFile;               // the save dialog's answer ("" : cancelled)
    std::vector<std::string> proposals;  // the file name each save dialog proposed
    std::vector<std::string> steps;
};

// The store on an in-memory transcription file of the form given, the entry state, the form
// installed as the program installs it, and the fake ports.
class EntryCommandsTest : public StoreTest {
protected:
    // The transcription's file is created and open; projectBase: the project base instead.
    explicit EntryCommandsTest(const std::vector<GroupPlan>& groups, bool projectBase = false);
    // The same on a whole definition, such as the shipped census edition's (shippedCensusForm).
    explicit EntryCommandsTest(FormDefinition form, bool projectBase = false);

    // The texts of group g's fields 1..n as the windows show them.
    std::vector<std::string> shown(int group);

    // A new record of group g at the end, as "&Ny" prepares it.
    void startNewRecord(int group, std::int32_t seq, RecordMode mode, std::int32_t parentReference = 0,
                        std::int32_t linkNumber = 0);

    EntryState entry;
    Installation<EntryState> entryInstalled{entry};
    Installation<FormDefinition> formInstalled{host.formDefinition};
    FakeEntryWindows windows;
    Installation<EntryWindows> windowsInstalled{windows};
    FakeEntryShell shell;
    Installation<EntryShell> shellInstalled{shell};
};

// The census edition's definition as the program reads it at its start, from the data folder of
// the sources.
FormDefinition shippedCensusForm();

// The entry aids' view of the program for the parish look-up: the test's parish list; a choice
// among several rows is cancelled.
class ParishListHost : public EntryAidsHost {
public:
    explicit ParishListHost(const FormDefinition& form) : form_(form) {}
    const FormDefinition& form() const override { return form_; }
    std::string dataFolder() const override { return programPath(folder.path()) + "/"; }
    std::string transcriptionNumber() const override;
    std::string parishListPath() const override { return programPath(folder / "sogne.csv"); }
    bool transcriptionWritable(std::string_view, std::string_view) override { return true; }
    ColumnWidthTable& columnWidths() override { return widths_; }
    ColumnChoiceTable& columnChoice() override { return columns_; }
    bool chooseParishLine(const std::vector<std::string>&, std::string&) override { return false; }

    TempFolder folder;

private:
    const FormDefinition& form_;
    ColumnWidthTable widths_{};
    ColumnChoiceTable columns_{};
};

}  // namespace vurn::test
