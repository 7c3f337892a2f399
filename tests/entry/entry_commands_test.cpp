// The commands of the entry window without a window: the storing of a record (ACCEPT_DATA), the
// new record's defaults (NEW_DATA), the project pages' save and the check of a field when it is
// left (UPDATEFIELD) run on fakes of the entry window's two ports, against the store on an
// in-memory file system. What the whole-program tests
// see only through the widgets shows here directly: which field takes the focus, what each
// field window is given, which window steps a command starts, what reaches the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/installed_state.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/project_base.h"
#include "entry/commands/record_commands.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/store_routines.h"
#include "entry/commands/record_text_walk.h"
#include "entry/commands/table_rows.h"
#include "entry/commands/update_field.h"
#include "entry/commands/user_profiles.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "store/base_io.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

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
    void focusField(int group, int field) override { kept = focus = {group, field}; }
    std::pair<int, int> focusedField() override { return focus; }
    void keepFocusedField() override {
        if (focus.second > 0) kept = focus;
    }
    void focusKeptField() override { focus = kept; }
    bool cursorStopsAt(int group, int field) override { return passedOver.count({group, field}) == 0; }
    void enableLinkButton(int group, bool enable) override { linkButtonEnabled[group] = enable; }
    void showNavigation(int group) override { steps.push_back("navigation " + decimal(group)); }
    void pressButton(int controlId) override { steps.push_back("press " + decimal(controlId)); }
    void refreshLinkedRecords() override { steps.push_back("linked records"); }
    void updateDocumentation() override { steps.push_back("documentation"); }

    std::map<Field, std::string> texts;
    Field focus{0, 0};
    Field kept{0, 0};  // the field the focus is given back to
    std::set<Field> passedOver;  // the fields the cursor passes over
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
    void chooseParts(int group, int field, bool, bool) override {
        steps.push_back("parts " + decimal(group) + " " + decimal(field));
    }
    bool selectUser(StoreState&, const std::string&) override { return false; }
    void pressStartPageButton(int controlId) override { steps.push_back("start page " + decimal(controlId)); }
    void pressProjectPageButton(int group, int controlId) override {
        steps.push_back("page " + decimal(group) + " " + decimal(controlId));
    }
    void offerDocumentedTranscription(const std::string& number, bool) override { steps.push_back("offer " + number); }
    bool transcriptionHoldsData() override { return false; }
    void askToFinishImportDocumentation() override { steps.push_back("finish import"); }
    void hideImportButton() override { steps.push_back("hide import"); }
    void applyFormType() override { steps.push_back("form type"); }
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
    FakeEntryShell shell;
    Installation<EntryShell> shellInstalled{shell};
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

// A town (group 1, one record) and its streets (group 2), "Bygade" shown as the record commands
// find it.
class RecordCommandsTest : public EntryCommandsTest {
protected:
    RecordCommandsTest() : EntryCommandsTest({{"By", {{"By", "", "By"}}}, {"Gade", {{"Gade", "", "Gade"}}}}) {
        for (const char* street : {"Algade", "Bygade", "Torvet"}) append(2, {street});
        entry.currentGroup = 2;
        shower.shown = 0;
        store.ioStatus = 0;
        std::int32_t status = 0;
        READ_DATA(status, 2);  // "Bygade" shown
    }
    std::vector<std::string> streets() {
        std::vector<std::string> out;
        for (std::int32_t s = 1; s <= recordCountOf(2); ++s) out.push_back(readValues(2, s).at(0));
        return out;
    }
};

TEST_F(RecordCommandsTest, SletAnsweredNejChangesNothing) {
    const std::string before = fileBytes();
    boxes.answer(BoxAnswer::No);

    deleteCommand();

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Vil du virkelig slette denne post?"});
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store.cursors.at(2).seq, 2);
    EXPECT_TRUE(windows.steps.empty());
}

TEST_F(RecordCommandsTest, SletAnsweredJaDeletesTheRecordAndShowsTheOneBefore) {
    boxes.answer(BoxAnswer::Yes);

    deleteCommand();

    EXPECT_EQ(shower.lastValues.at(1).substr(0, 6), "Algade");
    EXPECT_EQ(store.cursors.at(2).seq, 1);
    EXPECT_EQ(windows.steps, std::vector<std::string>{"navigation 2"});
    EXPECT_EQ(streets(), (std::vector<std::string>{"Algade", "Torvet"}));
}

TEST_F(RecordCommandsTest, SletAsksNothingWhereTheRowAllowsNoDelete) {
    const std::string before = fileBytes();
    entry.EditMode.at(2) = RecordMode::correct;  // a record being corrected
    deleteCommand();
    entry.EditMode.at(2) = RecordMode::browse;
    entry.currentGroup = 1;  // the main window's single record
    deleteCommand();

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(RecordCommandsTest, GoingToAnotherRecordFromATypedNewOneAsksAndSavesItOnlyOnJa) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        const bool saved = answer == BoxAnswer::Yes;
        startNewRecord(2, recordCountOf(2) + 1, RecordMode::append);
        windows.texts[{2, 1}] = "Vestergade";
        windows.focus = {2, 1};
        windows.steps.clear();
        boxes.answer(answer);

        goToRecord(1);

        EXPECT_EQ(boxes.texts().back(), "Skal den nye post gemmes?");
        EXPECT_EQ(recordCountOf(2), saved ? 4 : 3);
        EXPECT_EQ(entry.EditMode.at(2), RecordMode::browse);
        EXPECT_EQ(store.cursors.at(2).seq, 1);
        EXPECT_EQ(shower.lastValues.at(1).substr(0, 6), "Algade");
        EXPECT_EQ(windows.focus, (Field{2, 1}));
        EXPECT_EQ(windows.steps.back(), "linked records");
        EXPECT_EQ(shell.steps, std::vector<std::string>(saved ? 2 : 1, "follow image"));
    }
    EXPECT_EQ(streets(), (std::vector<std::string>{"Algade", "Bygade", "Torvet", "Vestergade"}));
}

TEST_F(RecordCommandsTest, IndsaetPutsTheSavedRecordBeforeTheCurrentOneWhichMovesOn) {
    insertCommand();
    EXPECT_EQ(entry.EditMode.at(2), RecordMode::insert);
    EXPECT_EQ(store.cursors.at(2).seq, -2);  // the number it takes, negative until it is saved
    windows.texts[{2, 1}] = "Bakken";

    EXPECT_TRUE(ACCEPT_DATA());

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(streets(), (std::vector<std::string>{"Algade", "Bakken", "Bygade", "Torvet"}));
}

TEST_F(RecordCommandsTest, IndsaetOnTheStartPageOpensTheEntryOfADocumentedTranscriptionOnly) {
    entry.currentGroup = 0;
    for (const bool documented : {false, true}) {
        entry.DocFound = documented;
        insertCommand();
    }
    EXPECT_EQ(shell.steps, std::vector<std::string>{"start page " + decimal(dlg142::IndtastningEtc)});
    EXPECT_EQ(recordCountOf(2), 3);
}

TEST_F(RecordCommandsTest, RetOpensTheShownRecordForCorrectionWithTheFocusKept) {
    windows.texts[{2, 1}] = "Bygade";
    windows.focus = {2, 1};

    changeCommand();

    EXPECT_EQ(entry.EditMode.at(2), RecordMode::correct);
    EXPECT_TRUE(store.cursors.at(2).modified);
    EXPECT_EQ(entry.PendingStartTexts, std::vector<std::string>{"Bygade"});
    EXPECT_EQ(windows.kept, (Field{2, 1}));
    EXPECT_EQ(windows.steps, std::vector<std::string>{"navigation 2"});
    EXPECT_TRUE(shell.steps.empty());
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

// The search's quick walk: one group of a name and a blank image reference, whose texts are read
// straight from the file as the windows would show them.
class QuickWalkTest : public EntryCommandsTest {
protected:
    QuickWalkTest() : EntryCommandsTest({{"Person", {{"Navn", "", "Navn"}, {"Billede", "AOopsl", "Billede"}}}}) {}
};

TEST_F(QuickWalkTest, TheRecordsTextsAreReadInEitherDirectionAsTheWindowsWouldShowThem) {
    for (const char* name : {"Ane", "Bodil", "Carl"}) append(1, {name, ""});

    for (const bool backward : {false, true}) {
        const std::unique_ptr<QuickRecordTexts> quick = quickRecordTexts(1, {1, 2}, backward);
        ASSERT_NE(quick, nullptr);
        std::vector<std::string> names;
        for (std::int32_t seq = 1; seq <= 3; ++seq) {
            const std::int32_t s = backward ? 4 - seq : seq;
            ASSERT_TRUE(quick->read(s)) << s;
            names.push_back(quick->text(1));
            EXPECT_EQ(quick->text(2), "") << s;
        }
        EXPECT_EQ(names, backward ? (std::vector<std::string>{"Carl", "Bodil", "Ane"})
                                  : (std::vector<std::string>{"Ane", "Bodil", "Carl"}));
        EXPECT_FALSE(quick->read(4));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(QuickWalkTest, NyMovesTheImageReferenceFiftyPixelsDownAndTheStripWithIt) {
    windows.texts[{1, 2}] = "D:\\ao\\b1.jpg [120,300]";
    advanceImageReference(1);
    EXPECT_EQ(windows.texts[(Field{1, 2})], "D:\\ao\\b1.jpg [120,350]");
    windows.texts[{1, 2}] = "D:\\ao\\b1.jpg";  // no position: nothing to move
    advanceImageReference(1);

    EXPECT_EQ(windows.texts[(Field{1, 2})], "D:\\ao\\b1.jpg");
    EXPECT_EQ(shell.steps, std::vector<std::string>{"image position [120,350]"});
}

TEST_F(QuickWalkTest, ItServesNoWalkWhoseRecordsTheEntryWindowDoesNotShow) {
    append(1, {"Ane", ""});
    EXPECT_EQ(quickRecordTexts(1, {3}, false), nullptr);  // a field the group lacks
    shell.recordsShown = false;
    EXPECT_EQ(quickRecordTexts(1, {1}, false), nullptr);
}

// The table view's rows: a house and its persons, the person's "X-ref" column showing the
// house's sequence number.
class TableRowsTest : public EntryCommandsTest {
protected:
    TableRowsTest() : EntryCommandsTest(householdGroups()) {}
};

TEST_F(TableRowsTest, EachRowShowsTheFieldsOfItsColumnsAndALinkAsTheLinkedRecordsNumber) {
    const std::int32_t house = append(1, {"1", "0", " ---", "Algade 3"});
    append(1, {"2", "0", " ---", "Algade 5"});
    store.cursors.at(1).currentPost = house;
    startNewRecord(2, 1, RecordMode::firstChild, house, 1);
    windows.texts[{2, 4}] = "Ole";
    store.cursors.at(2).modified = true;
    ASSERT_TRUE(ACCEPT_DATA());

    std::vector<std::int32_t> progress;
    TableRowTexts houses(1, tablePosts(1, [&](std::int32_t found, std::int32_t) { progress.push_back(found); }));
    ASSERT_EQ(houses.rowCount(), 2u);
    const std::vector<int> houseColumns = {0, 4, 1};
    EXPECT_EQ(houses.row(1, houseColumns), (std::vector<std::string>{"", "Algade 5", "2"}));
    EXPECT_TRUE(progress.empty());  // the part's index serves: no walk to report

    TableRowTexts persons(2, tablePosts(2, [](std::int32_t, std::int32_t) {}));
    ASSERT_EQ(persons.rowCount(), 1u);
    const std::vector<int> personColumns = {0, 4, 2};
    EXPECT_EQ(persons.row(0, personColumns), (std::vector<std::string>{"", "Ole", "1"}));
}

// The entry aids' view of the program for the parish look-up: the test's parish list; a choice
// among several rows is cancelled.
class ParishListHost : public EntryAidsHost {
public:
    explicit ParishListHost(const FormDefinition& form) : form_(form) {}
    const FormDefinition& form() const override { return form_; }
    std::string dataFolder() const override { return folder.path().string() + "/"; }
    std::string transcriptionNumber() const override { return fixedWidth("", 8); }
    std::string parishListPath() const override { return (folder / "sogne.csv").string(); }
    ColumnWidthTable& columnWidths() override { return widths_; }
    ColumnChoiceTable& columnChoice() override { return columns_; }
    bool chooseParishLine(const std::vector<std::string>&, std::string&) override { return false; }

    TempFolder folder;

private:
    const FormDefinition& form_;
    ColumnWidthTable widths_{};
    ColumnChoiceTable columns_{};
};

// Leaving a field: a person group of the transcription (1) and the documentation page of the
// project base, each field with the keyword or type that chooses its rule.
class LeaveFieldTest : public EntryCommandsTest {
protected:
    LeaveFieldTest()
        : EntryCommandsTest({{"Person", {{"Husnr", "", "Husnr"}, {"Civil", "C U G E S F", "Civilstand"}, {"Dato", "", "Dato"}}}}) {
        FormDefinition& form = host.formDefinition;
        form.group(1).fields.at(1).fieldLength = 4;
        form.group(1).fields.at(3).typeCode = "Dato    ";
        GroupDefinition& doc = form.group(form.docGroup);
        const std::vector<std::pair<std::string, std::string>> page = {{"Indtastningsnr.", "DocID"}, {"Sogn", "Sogn"},
                                                                        {"Sognekode", "Sognekode"}, {"Herred", "Herred"},
                                                                        {"Amt", "Amt"}, {"Periode", "Periode"},
                                                                        {"Datafolder", "Sti"}};
        doc.fieldCount = static_cast<std::int32_t>(page.size());
        for (int f = 1; f <= doc.fieldCount; ++f) {
            doc.fields.at(f).label = page[static_cast<std::size_t>(f - 1)].first;
            doc.fields.at(f).keyword = page[static_cast<std::size_t>(f - 1)].second;
            doc.fields.at(f).fieldLength = 200;
        }
        for (int g = 1; g <= form.groupCount; ++g) entry.EditMode.at(g) = RecordMode::correct;
        entry.currentGroup = 1;
        input.entryHost = &aidsHost;
    }

    // The text typed into the field's window, and the field left: true when the focus may leave.
    bool leave(int g, int f, const std::string& typed, bool interactive = false) {
        int next = f + 1;
        return leave(g, f, typed, next, interactive);
    }
    bool leave(int g, int f, const std::string& typed, int& next, bool interactive = false) {
        windows.texts[{g, f}] = typed;
        int field = f, group = g;
        return UPDATEFIELD(field, group, next, interactive);
    }
    int doc() const { return host.formDefinition.docGroup; }

    static constexpr int kParish = 2, kParishCode = 3, kHundred = 4, kCounty = 5, kPeriod = 6, kDataFolder = 7;
    InputState input;
    Installation<InputState> inputInstalled{input};
    ParishListHost aidsHost{host.formDefinition};
};

TEST_F(LeaveFieldTest, AnOverLongTextIsCutWithTheWarningAndTheCutTextBecomesTheRecordsValue) {
    EXPECT_TRUE(leave(1, 1, "123456"));

    EXPECT_EQ(windows.texts[(Field{1, 1})], "1234");
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Teksten er for lang - alt efter * droppes")) << boxes.texts()[0];
    EXPECT_EQ(store.values.current.at(1), "1234");
    EXPECT_TRUE(store.cursors.at(1).modified);
    EXPECT_EQ(store.values.prevValues.at(1).at(1), fixedWidth("1234", 2000));
}

TEST_F(LeaveFieldTest, ADateOrACodeIsShownInTheFormItsRuleCompletes) {
    struct Case {
        int field;
        std::string typed, shown;
    };
    const std::vector<Case> cases = {
        {3, "10/5 1789", "10 maj 1789"},
        {3, "10051789", "10 maj 1789"},
        {2, "g", "G"},
        {2, " u", "U"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(leave(1, c.field, c.typed)) << c.typed;
        EXPECT_EQ(windows.texts[(Field{1, c.field})], c.shown) << c.typed;
        EXPECT_EQ(store.values.current.at(c.field), c.shown) << c.typed;
    }
    EXPECT_TRUE(boxes.texts().empty());

    // A year after the start year the shell gives is shown as typed, with the warning.
    EXPECT_TRUE(leave(1, 3, "10 maj 1851"));
    EXPECT_EQ(windows.texts[(Field{1, 3})], "10 maj 1851");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\xC5rstallet ligger i fremtiden !"});
}

TEST_F(LeaveFieldTest, AFieldWhoseRuleRefusesItsTextKeepsTheFocus) {
    struct Case {
        int group, field;
        std::string typed, warning;
    };
    TempFolder start;
    writeFile(start / "fil", "x");  // a file where the data folder needs a folder
    const std::vector<Case> cases = {
        {1, 3, "10 maj 17x9", "Skriv datoen som f.eks. 10 maj 1789"},
        {doc(), kDataFolder, (start / "fil" / "nye").string(), "Stien indeholder forbudte tegn - brug Gennemse..."},
        {doc(), kPeriod, "1835-1814", "Start\xE5ret skal st\xE5 f\xF8rst"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        windows.focus = {c.group, c.field};

        EXPECT_FALSE(leave(c.group, c.field, c.typed)) << c.typed;

        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.warning}) << c.typed;
        EXPECT_EQ(windows.focus, (Field{c.group, c.field})) << c.typed;
    }
}

TEST_F(LeaveFieldTest, AParishCodeFillsTheFollowingFieldsByTheirLabelsAndRaisesTheNextField) {
    writeFile(aidsHost.folder / "sogne.csv", "Sogn;Sognekode;Herred;Amt;Type\r\n"
                                             "Aagerup;01071;S\xF8mme;K\xF8" "benhavns;Land\r\n"
                                             "Ribe Domsogn;19001;Ribe;Ribe;By\r\n");
    windows.texts[{doc(), kParish}] = "aagerup";
    int next = kParishCode + 1;

    EXPECT_TRUE(leave(doc(), kParishCode, "01071", next));

    EXPECT_EQ(next, kCounty);
    EXPECT_EQ(windows.texts[(Field{doc(), kParish})], "Aagerup");
    EXPECT_EQ(windows.texts[(Field{doc(), kHundred})], "S\xF8mme");
    EXPECT_EQ(windows.texts[(Field{doc(), kCounty})], "K\xF8" "benhavns");
    EXPECT_TRUE(boxes.texts().empty());

    next = kParishCode + 1;
    EXPECT_TRUE(leave(doc(), kParishCode, "99999", next));
    EXPECT_EQ(next, kParishCode + 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg kan ikke finde sognet til udfyldelse af sognenummeret"});
}

TEST_F(LeaveFieldTest, ABlankDataFolderLeftWithTheKeyboardIsChosenInTheSaveDialogAndCreated) {
    TempFolder start;
    entry.TranscriptionNumber = fixedWidth("K1234", 8);

    shell.chosenFile = "";
    EXPECT_TRUE(leave(doc(), kDataFolder, "", true));
    EXPECT_EQ(windows.texts[(Field{doc(), kDataFolder})], "");

    shell.chosenFile = (start / "arkiv" / "K1234.vdb").string();
    EXPECT_TRUE(leave(doc(), kDataFolder, "", true));

    EXPECT_EQ(shell.proposals, (std::vector<std::string>{"K1234.vdb", "K1234.vdb"}));
    const std::string folder = (start / "arkiv").string() + "/";
    EXPECT_EQ(windows.texts[(Field{doc(), kDataFolder})], folder);
    EXPECT_EQ(entry.DataFolder, folder);
    EXPECT_TRUE(std::filesystem::is_directory(start / "arkiv"));

    EXPECT_TRUE(leave(doc(), kDataFolder, "", false));  // left with the mouse: no dialog
    EXPECT_EQ(shell.proposals.size(), 2u);
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
}  // namespace vurn::test
