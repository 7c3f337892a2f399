// The commands of the entry window without a window: the storing of a record (ACCEPT_DATA), the
// new record's defaults (NEW_DATA), the project pages' save and the check of a field when it is
// left (UPDATEFIELD) run on fakes of the entry window's two ports (command_fakes.h), against the
// store on an in-memory file system. What the whole-program tests see only through the widgets
// shows here directly: which field takes the focus, what each field window is given, which
// window steps a command starts, what reaches the file.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command_fakes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/project_base.h"
#include "entry/commands/record_commands.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/record_text_walk.h"
#include "entry/commands/table_rows.h"
#include "entry/commands/update_field.h"
#include "entry/commands/user_profiles.h"
#include "input/input_state.h"
#include "store/base_io.h"
#include "store/block_file.h"
#include "store/field_packing.h"
#include "store/part_index.h"
#include "store/read_record.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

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

    EXPECT_FALSE(acceptData(store));

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Manglende obligatoriske data - felt nr.  2 - Adresse"});
    EXPECT_EQ(windows.focus, (Field{1, 2}));
    EXPECT_EQ(entry.currentField, 2);
    EXPECT_TRUE(windows.steps.empty());
    EXPECT_EQ(recordCountOf(store, 1), 0);
    EXPECT_TRUE(store.cursors.at(1).modified);  // what was typed is kept for the next try
    EXPECT_EQ(entry.EditMode.at(1), RecordMode::append);
    EXPECT_EQ(partTexts(fileBytes(), 1), std::vector<std::string>{});
}

TEST_F(AcceptTest, TheTypedTextsAreSavedAndTheFirstRecordUpdatesTheDocumentation) {
    startNewRecord(1, 1, RecordMode::append);
    windows.texts[{1, 1}] = "1*";  // an "Auto" number marked by hand: kept without the mark
    windows.texts[{1, 2}] = "Algade 3   ";
    windows.texts[{1, 3}] = "4";

    EXPECT_TRUE(acceptData(store));

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(shown(1), (std::vector<std::string>{"1", "Algade 3   ", "4"}));
    EXPECT_EQ(recordCountOf(store, 1), 1);
    EXPECT_FALSE(store.cursors.at(1).modified);
    EXPECT_EQ(windows.steps, (std::vector<std::string>{"navigation 1", "documentation"}));
    EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", "Algade 3", "4"}));
    EXPECT_EQ(store.values.prevValues.at(1).at(2), "Algade 3");
}

TEST_F(AcceptTest, ANewRecordLeftEmptyIsGivenUpWithoutASave) {
    startNewRecord(1, 1, RecordMode::append);

    EXPECT_TRUE(acceptData(store));

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(entry.EditMode.at(1), RecordMode::browse);
    EXPECT_EQ(recordCountOf(store, 1), 0);
    EXPECT_TRUE(windows.steps.empty());
}

TEST_F(AcceptTest, ARecordTheDiskRefusesStaysModifiedAndTheCallerKeepsIt) {
    append(1, {"1", "Algade 3", "4"});
    startNewRecord(1, 2, RecordMode::append);
    windows.texts[{1, 2}] = "Algade 5";
    files.plan({.failWrite = 1, .failLaterWrites = true});

    EXPECT_FALSE(acceptData(store));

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
        readDataAndReport(store, status, 2, 2);  // "Bygade" shown
    }
    std::vector<std::string> streets() {
        std::vector<std::string> out;
        for (std::int32_t s = 1; s <= recordCountOf(store, 2); ++s) out.push_back(readValues(2, s).at(0));
        return out;
    }
};

TEST_F(RecordCommandsTest, SletAnsweredNejChangesNothing) {
    const std::string before = fileBytes();
    boxes.answer(BoxAnswer::No);

    deleteCommand(store);

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Vil du virkelig slette denne post?"});
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store.cursors.at(2).seq, 2);
    EXPECT_TRUE(windows.steps.empty());
}

TEST_F(RecordCommandsTest, SletAnsweredJaDeletesTheRecordAndShowsTheOneBefore) {
    boxes.answer(BoxAnswer::Yes);

    deleteCommand(store);

    EXPECT_EQ(shower.lastValues.at(1).substr(0, 6), "Algade");
    EXPECT_EQ(store.cursors.at(2).seq, 1);
    EXPECT_EQ(windows.steps, std::vector<std::string>{"navigation 2"});
    EXPECT_EQ(streets(), (std::vector<std::string>{"Algade", "Torvet"}));
}

TEST_F(RecordCommandsTest, SletAsksNothingWhereTheRowAllowsNoDelete) {
    const std::string before = fileBytes();
    entry.EditMode.at(2) = RecordMode::correct;  // a record being corrected
    deleteCommand(store);
    entry.EditMode.at(2) = RecordMode::browse;
    entry.currentGroup = 1;  // the main window's single record
    deleteCommand(store);

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(RecordCommandsTest, GoingToAnotherRecordFromATypedNewOneAsksAndSavesItOnlyOnJa) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        const bool saved = answer == BoxAnswer::Yes;
        startNewRecord(2, recordCountOf(store, 2) + 1, RecordMode::append);
        windows.texts[{2, 1}] = "Vestergade";
        windows.focus = {2, 1};
        windows.steps.clear();
        boxes.answer(answer);

        goToRecord(store, 1);

        EXPECT_EQ(boxes.texts().back(), "Skal den nye post gemmes?");
        EXPECT_EQ(recordCountOf(store, 2), saved ? 4 : 3);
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
    insertCommand(store);
    EXPECT_EQ(entry.EditMode.at(2), RecordMode::insert);
    EXPECT_EQ(store.cursors.at(2).seq, -2);  // the number it takes, negative until it is saved
    windows.texts[{2, 1}] = "Bakken";

    EXPECT_TRUE(acceptData(store));

    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(streets(), (std::vector<std::string>{"Algade", "Bakken", "Bygade", "Torvet"}));
}

TEST_F(RecordCommandsTest, IndsaetOnTheStartPageOpensTheEntryOfADocumentedTranscriptionOnly) {
    entry.currentGroup = 0;
    for (const bool documented : {false, true}) {
        entry.DocFound = documented;
        insertCommand(store);
    }
    EXPECT_EQ(shell.steps, std::vector<std::string>{"start page " + decimal(dlg142::IndtastningEtc)});
    EXPECT_EQ(recordCountOf(store, 2), 3);
}

TEST_F(RecordCommandsTest, RetOpensTheShownRecordForCorrectionWithTheFocusKept) {
    windows.texts[{2, 1}] = "Bygade";
    windows.focus = {2, 1};

    changeCommand(store);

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

    EXPECT_TRUE(storeProjectPage(store, user(), true));

    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Teksten er for lang - alt efter * droppes")) << boxes.texts()[0];
    EXPECT_EQ(shown(user()), (std::vector<std::string>{"MH", "Maren Ha"}));
    EXPECT_EQ(recordCountOf(store, user()), 1);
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

        EXPECT_TRUE(acceptUser(store)) << name;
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
        const std::unique_ptr<QuickRecordTexts> quick = quickRecordTexts(store, 1, {1, 2}, backward, RecordRound{backward ? 3 : 1, 1, 3});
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

TEST(RecordRoundTest, TheNextRecordGoesRoundTheRangeInEitherDirection) {
    struct Case {
        std::int32_t seq, step;
        bool backward;
        std::int32_t next;
    };
    // the range 5..9
    for (const Case& c : {Case{8, 1, false, 9}, Case{9, 1, false, 5}, Case{5, 3, false, 8}, Case{6, 4, false, 5},
                          Case{6, 1, true, 5}, Case{5, 1, true, 9}, Case{9, 2, true, 7}, Case{8, 4, true, 9}}) {
        EXPECT_EQ(nextInRound(c.seq, c.step, c.backward, 5, 9), c.next)
            << c.seq << " step " << c.step << " backward " << c.backward;
    }
    EXPECT_EQ(nextInRound(4, 1, false, 4, 4), 4);  // a range of one record comes back to it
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
    EXPECT_EQ(quickRecordTexts(store, 1, {3}, false, RecordRound{1, 1, 1}), nullptr);  // a field the group lacks
    shell.recordsShown = false;
    EXPECT_EQ(quickRecordTexts(store, 1, {1}, false, RecordRound{1, 1, 1}), nullptr);
}

// The file of the test's store as a block file that several threads may read at once, as the
// disk's is: it serves the bytes the store wrote, notes whether a thread other than the test's
// read it and how many reads are under way, and fails every read of one block when told.
class SharedReadFile : public BlockFile {
public:
    explicit SharedReadFile(std::string bytes) : bytes_(std::move(bytes)) {}

    Status readBlock(std::int32_t n, BlockBytes& bytes) override {
        ++readsUnderWay_;
        if (std::this_thread::get_id() != testThread_) readByAnotherThread_ = true;
        Status s;
        if (n == failingBlock) {
            s = Status::ioError(5, "bad sector");
        } else if (n < 1 || static_cast<std::size_t>(n) * kBlockSize > bytes_.size()) {
            s = Status::ioError(kEndOfFileStatus, "past the end");
        } else {
            std::memcpy(bytes.data(), bytes_.data() + static_cast<std::size_t>(n - 1) * kBlockSize, kBlockSize);
        }
        --readsUnderWay_;
        return s;
    }
    bool allowsParallelReads() const override { return true; }
    Status writeBlock(std::int32_t, const BlockBytes&) override { return Status::ioError(EROFS, "read only"); }
    Status size(std::int64_t& bytes) override {
        bytes = static_cast<std::int64_t>(bytes_.size());
        return {};
    }
    Status sync() override { return {}; }
    Status close() override { return {}; }

    bool readByAnotherThread() const { return readByAnotherThread_; }
    int readsUnderWay() const { return readsUnderWay_; }

    std::int32_t failingBlock = 0;  // every read of this block fails (0: none)

private:
    const std::string bytes_;
    const std::thread::id testThread_ = std::this_thread::get_id();
    std::atomic<bool> readByAnotherThread_ = false;
    std::atomic<int> readsUnderWay_ = 0;
};

// A search's walk over twelve persons whose remarks go on past their first block, so that no two
// posts lie side by side: each is a run of its own, and a round of them is read ahead on a
// reading thread from a file that allows it.
class ReadAheadWalkTest : public EntryCommandsTest {
protected:
    static constexpr std::int32_t kPersons = 12;

    ReadAheadWalkTest() : EntryCommandsTest({{"Person", {{"Navn", "", "Navn"}, {"Note", "", "Note"}}}}) {
        for (std::int32_t k = 1; k <= kPersons; ++k) append(1, {name(k), remark(k)});
    }
    static std::string name(std::int32_t k) { return "Person " + decimal(k); }
    static std::string remark(std::int32_t k) { return std::string(600, static_cast<char>('a' + k)); }

    // A walk of group 1 over the file given, which holds what the store wrote.
    std::unique_ptr<RecordTextWalk> walkOn(SharedReadFile& file, bool backward, RecordRound round) {
        OpenDatabase& db = store.database;
        EXPECT_TRUE(ensurePartIndex(db, 1));
        return std::make_unique<RecordTextWalk>(1, db.index.at(1).posts, BlockStore(&file, db.header, true),
                                                firstStoredField(host.formDefinition, 1, db.formatLevel), backward,
                                                round);
    }
};

TEST_F(ReadAheadWalkTest, TheRoundIsReadAheadOnAThreadAndEveryRecordGivesItsTextsInEitherDirection) {
    for (const bool backward : {false, true}) {
        SharedReadFile file(fileBytes());
        const RecordRound round{5, 1, kPersons};  // round the range from the fifth person
        const std::unique_ptr<RecordTextWalk> walk = walkOn(file, backward, round);
        std::int32_t seq = round.first;
        for (std::int32_t k = 0; k < kPersons; ++k, seq = nextInRound(seq, 1, backward, round.from, round.to)) {
            ASSERT_TRUE(walk->read(seq)) << seq;
            EXPECT_EQ(walk->text(1), name(seq));
            EXPECT_EQ(walk->text(2), remark(seq));
        }
        EXPECT_TRUE(file.readByAnotherThread()) << "backward " << backward;
    }
}

TEST_F(ReadAheadWalkTest, AWalkThatEndsStopsItsReaderAndOffTheRoundOrPastABadBlockReadsOnByItself) {
    SharedReadFile file(fileBytes());
    std::unique_ptr<RecordTextWalk> walk = walkOn(file, false, RecordRound{1, 1, kPersons});
    ASSERT_TRUE(walk->read(1));
    walk.reset();  // left after its first record, while its reader reads on ahead of it
    EXPECT_EQ(file.readsUnderWay(), 0);

    file.failingBlock = store.database.index.at(1).posts[8];  // person 9's first block
    walk = walkOn(file, false, RecordRound{1, 1, kPersons});
    struct Step {
        std::int32_t seq;
        bool read;
    };
    // 1 and 2 from the reading thread, 7 and 3 off the round's order, 9 not readable, 10 after it
    for (const Step step : {Step{1, true}, Step{2, true}, Step{7, true}, Step{3, true}, Step{9, false}, Step{10, true}}) {
        ASSERT_EQ(walk->read(step.seq), step.read) << step.seq;
        if (!step.read) continue;
        EXPECT_EQ(walk->text(1), name(step.seq));
        EXPECT_EQ(walk->text(2), remark(step.seq));
    }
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
    ASSERT_TRUE(acceptData(store));

    std::vector<std::int32_t> progress;
    TableRowTexts houses(store, 1, tablePosts(store, 1, [&](std::int32_t found, std::int32_t) { progress.push_back(found); }));
    ASSERT_EQ(houses.rowCount(), 2u);
    const std::vector<int> houseColumns = {0, 4, 1};
    EXPECT_EQ(houses.row(1, houseColumns), (std::vector<std::string>{"", "Algade 5", "2"}));
    EXPECT_TRUE(progress.empty());  // the part's index serves: no walk to report

    TableRowTexts persons(store, 2, tablePosts(store, 2, [](std::int32_t, std::int32_t) {}));
    ASSERT_EQ(persons.rowCount(), 1u);
    const std::vector<int> personColumns = {0, 4, 2};
    EXPECT_EQ(persons.row(0, personColumns), (std::vector<std::string>{"", "Ole", "1"}));
}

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
                                                                        {"Datafolder", "Sti"},
                                                                        {"Folket\xE6lling", "Skema Land K\xF8" "bstad"}};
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
        return updateField(store, field, group, next, interactive);
    }
    int doc() const { return host.formDefinition.docGroup; }

    static constexpr int kParish = 2, kParishCode = 3, kHundred = 4, kCounty = 5, kPeriod = 6, kDataFolder = 7,
                         kCensus = 8;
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

TEST_F(LeaveFieldTest, TheCensusTheUserTypedIsOfferedInThePartChoiceAndTheOneTheChoiceWroteIsNot) {
    entry.currentGroup = doc();
    windows.typed.insert({doc(), kCensus});
    EXPECT_TRUE(leave(doc(), kCensus, "CEN-1845"));
    // the choice (or a look-up) wrote the text: left again, the choice comes only when it names
    // no census
    windows.setFieldText(doc(), kCensus, "CEN-1845");
    EXPECT_TRUE(leave(doc(), kCensus, "CEN-1845"));
    const std::string parts = "parts " + decimal(doc()) + " " + decimal(kCensus);
    EXPECT_EQ(shell.steps, (std::vector<std::string>{parts + " offered", "form type", parts, "form type"}));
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
        {doc(), kDataFolder, programPath(start / "fil" / "nye"), "Stien indeholder forbudte tegn - brug Gennemse..."},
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

    shell.chosenFile = programPath(start / "arkiv" / "K1234.vdb");
    EXPECT_TRUE(leave(doc(), kDataFolder, "", true));

    EXPECT_EQ(shell.proposals, (std::vector<std::string>{"K1234.vdb", "K1234.vdb"}));
    const std::string folder = programPath(start / "arkiv") + "/";
    EXPECT_EQ(windows.texts[(Field{doc(), kDataFolder})], folder);
    EXPECT_EQ(entry.DataFolder, folder);
    EXPECT_TRUE(std::filesystem::is_directory(start / "arkiv"));

    EXPECT_TRUE(leave(doc(), kDataFolder, "", false));  // left with the mouse: no dialog
    EXPECT_EQ(shell.proposals.size(), 2u);
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
}  // namespace vurn::test
