// The entry window's record commands on the shipped census definition: records typed and saved,
// inserted, changed, deleted and navigated, with the database file read back after each step.
// The copy keywords of a new record are tested on the command fakes (census_records_test.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QLineEdit>
#include <functional>
#include <QTest>

#include "core/message_boxes.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry_program.h"
#include "person_file.h"
#include "store/block_format.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

using Names = std::vector<std::string>;

constexpr int kPersons1801 = 2;  // CEN-1801: one record per person, not linked
constexpr int kNameField = 6;
constexpr int kAgeField = 8;
constexpr int kOccupationField = 11;
constexpr int kStoredName = 5;  // field 1 ("Auto") is not stored
constexpr int kStoredAge = 7;

class RecordCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    }

    void typePerson(const std::string& name, const std::string& age) {
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, name}, {kAgeField, age}});
    }
    Names storedNames() { return program.storedColumn("K1801.vdb", kPersons1801, kStoredName); }
    Names storedAges() { return program.storedColumn("K1801.vdb", kPersons1801, kStoredAge); }
    std::string shownName() { return program.text(kPersons1801, kNameField); }
    int seq() { return program.store().cursors.at(kPersons1801).seq; }
    RecordMode mode() { return program.entry().EditMode.at(kPersons1801); }
    // The number typed into the record-number box, and Enter.
    void goToNumber(const std::string& typed) {
        auto* box = qobject_cast<QLineEdit*>(dialogControl(program.frame(), dlg101::RecordNumber));
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromStdString(typed));
        QTest::keyClick(box, Qt::Key_Return);
    }

    EntryProgram program;
};

TEST_F(RecordCommands, AppendInsertChangeDeleteAndNavigateLeaveTheFileAsTheFormShowsIt) {
    typePerson("Hans Jensen", "40");
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen"}));
    EXPECT_EQ(mode(), RecordMode::append);  // "&Gem" pressed "&Ny": the next person follows
    EXPECT_EQ(seq(), 2);
    EXPECT_EQ(program.text(kPersons1801, 3), "Ribe");  // "Huskes" keeps the place
    EXPECT_EQ(shownName(), "");
    typePerson("Maren Hansdatter", "38");
    typePerson("Peder Hansen", "12");
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Maren Hansdatter", "Peder Hansen"}));
    EXPECT_TRUE(program.boxes.texts().empty());

    program.pressFrame(dlg101::First);  // the untouched new record is left without a question
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(mode(), RecordMode::browse);
    EXPECT_EQ(shownName(), "Hans Jensen");
    program.pressFrame(dlg101::Next);
    EXPECT_EQ(shownName(), "Maren Hansdatter");

    program.pressFrame(dlg101::Indsaet);
    EXPECT_EQ(mode(), RecordMode::insert);
    typePerson("Karen Pedersdatter", "30");
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Karen Pedersdatter", "Maren Hansdatter", "Peder Hansen"}));
    EXPECT_EQ(mode(), RecordMode::browse);
    EXPECT_EQ(seq(), 2);
    EXPECT_EQ(shownName(), "Karen Pedersdatter");

    goToNumber("3");
    EXPECT_EQ(shownName(), "Maren Hansdatter");
    program.pressFrame(dlg101::Ret);
    EXPECT_EQ(mode(), RecordMode::correct);
    program.type(kPersons1801, kAgeField, "39");
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(storedAges(), (Names{"40", "30", "39", "12"}));
    EXPECT_EQ(storedNames().size(), 4u);
    EXPECT_EQ(shownName(), "Maren Hansdatter");
    EXPECT_EQ(mode(), RecordMode::browse);

    program.pressFrame(dlg101::First);
    program.boxes.answer(BoxAnswer::Yes);
    program.pressFrame(dlg101::Slet);
    EXPECT_EQ(program.boxes.texts().back(), "Vil du virkelig slette denne post?");
    EXPECT_EQ(storedNames(), (Names{"Karen Pedersdatter", "Maren Hansdatter", "Peder Hansen"}));
    EXPECT_EQ(shownName(), "Karen Pedersdatter");
    EXPECT_EQ(seq(), 1);

    program.pressFrame(dlg101::Last);
    EXPECT_EQ(shownName(), "Peder Hansen");
    EXPECT_EQ(seq(), 3);
    program.pressFrame(dlg101::Next);  // on the last record the key stays there
    EXPECT_EQ(seq(), 3);
    goToNumber("2");
    EXPECT_EQ(shownName(), "Maren Hansdatter");
    goToNumber("99");  // beyond the last record: the last
    EXPECT_EQ(shownName(), "Peder Hansen");
    program.pressFrame(dlg101::Previous);
    EXPECT_EQ(shownName(), "Maren Hansdatter");
    EXPECT_EQ(program.caption(program.frame(), dlg101::RecordCount).substr(0, 1), "3");
}

TEST_F(RecordCommands, TheRoadOfOneSaveInAppendMode) {
    typePerson("Hans Jensen", "40");
    // saved, read back and shown, and "&Ny" pressed: an empty record for the next person
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen"}));
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 1);
    EXPECT_EQ(mode(), RecordMode::append);
    EXPECT_EQ(program.text(kPersons1801, 1), "2");  // the "Auto" field shows the next number
    EXPECT_EQ(program.caption(program.frame(), dlg101::Tilbage), "Af&bryd");
    EXPECT_TRUE(program.enabled(program.frame(), dlg101::Gem));
    EXPECT_FALSE(program.enabled(program.frame(), dlg101::Ny));
    EXPECT_EQ(program.caption(program.frame(), dlg101::StatusLetter), "A");
    EXPECT_EQ(program.store().values.prevValues.at(kPersons1801).at(kNameField), "Hans Jensen");
}

TEST_F(RecordCommands, EachModesSaveStoresTheRecordWhereTheModeSays) {
    struct Case {
        const char* name;
        std::function<void()> prepare;  // from record 1 of Hans, Maren shown in browse mode
        RecordMode before;
        Names stored;
        RecordMode after;
    };
    using M = RecordMode;
    const Case cases[] = {
        {"new at the end", [&] { program.pressFrame(dlg101::Ny); }, M::append, {"Hans", "Maren", "Ny"}, M::append},
        {"insert", [&] { program.pressFrame(dlg101::Indsaet); }, M::insert, {"Ny", "Hans", "Maren"}, M::browse},
        {"insert while proof-reading",
         [&] {
             program.entry().EditMode.at(kPersons1801) = M::proofBrowse;
             program.pressFrame(dlg101::Indsaet);
         },
         M::proofInsert,
         {"Ny", "Hans", "Maren"},
         M::browse},
        {"correction", [&] { program.pressFrame(dlg101::Ret); }, M::correct, {"Ny", "Maren"}, M::browse},
        {"proof-reading", [&] { program.entry().EditMode.at(kPersons1801) = M::proofBrowse; }, M::proofBrowse,
         {"Ny", "Maren"}, M::proofBrowse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.entry().EditMode.at(kPersons1801) = RecordMode::browse;
        while (!storedNames().empty()) {
            program.pressFrame(dlg101::First);
            program.boxes.answer(BoxAnswer::Yes);
            program.pressFrame(dlg101::Slet);
        }
        program.pressFrame(dlg101::Ny);
        typePerson("Hans", "40");
        typePerson("Maren", "38");
        program.pressFrame(dlg101::First);
        ASSERT_EQ(shownName(), "Hans");
        c.prepare();
        EXPECT_EQ(mode(), c.before);
        program.saveRecord({{kNameField, "Ny"}, {3, "Ribe"}, {4, "1"}, {kAgeField, "1"}});
        EXPECT_EQ(storedNames(), c.stored);
        EXPECT_EQ(mode(), c.after);
        program.entry().EditMode.at(kPersons1801) = RecordMode::browse;
    }
    program.pressFrame(dlg101::First);
    const Names before = storedNames();
    program.pressFrame(dlg101::Gem);  // browse: "&Gem" leaves the entry window, nothing stored
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_EQ(storedNames(), before);
    EXPECT_TRUE(program.boxes.unscriptedCount() == 0);
}

TEST_F(RecordCommands, APendingRecordTheUserTypedIntoIsNotDroppedWithoutAQuestion) {
    typePerson("Hans", "40");
    typePerson("Maren", "38");
    program.type(kPersons1801, kNameField, "Peder");
    program.type(kPersons1801, kAgeField, "12");
    program.boxes.answer(BoxAnswer::No);
    program.pressFrame(dlg101::First);
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Skal den nye post gemmes?"}));
    EXPECT_EQ(storedNames(), (Names{"Hans", "Maren"}));
    EXPECT_EQ(shownName(), "Hans");

    program.pressFrame(dlg101::Ny);
    program.type(kPersons1801, kNameField, "Peder");
    program.type(kPersons1801, kAgeField, "12");
    program.boxes.answer(BoxAnswer::Yes);
    program.pressFrame(dlg101::First);
    EXPECT_EQ(storedNames(), (Names{"Hans", "Maren", "Peder"}));
    EXPECT_EQ(shownName(), "Hans");

    program.pressFrame(dlg101::Ret);
    program.type(kPersons1801, kAgeField, "41");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::No);
    program.pressFrame(dlg101::Last);
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Skal rettelsen gemmes?"}));
    EXPECT_EQ(storedAges(), (Names{"40", "38", "12"}));

    program.pressFrame(dlg101::Ny);
    program.type(kPersons1801, kNameField, "Ane");
    program.boxes.clear();
    program.pressFrame(dlg101::Slet);     // "Slet" by its key while a record is pending: nothing
    program.pressFrame(dlg101::Tilbage);  // "Af&bryd" drops the new record without a question
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(storedNames(), (Names{"Hans", "Maren", "Peder"}));
    EXPECT_EQ(mode(), RecordMode::browse);
    EXPECT_EQ(shownName(), "Peder");
    program.pressFrame(dlg101::Tilbage);  // "Til&bage" to the start page
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(isWindowVisible(program.startPage().window));
}

TEST_F(RecordCommands, AMissingMandatoryFieldIsNamedAndGetsTheFocus) {
    program.type(kPersons1801, 2, "1801");
    program.type(kPersons1801, 3, "Ribe");
    program.type(kPersons1801, 4, "1");
    program.type(kPersons1801, kNameField, "Hans");
    program.pressFrame(dlg101::Gem);
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_EQ(program.boxes.texts()[0], "Manglende obligatoriske data - felt nr.  8 - Alder");
    EXPECT_EQ(program.entry().LastFieldFocus, program.shell().formWindows.input.at(kPersons1801).at(kAgeField));
    EXPECT_TRUE(storedNames().empty());
    EXPECT_EQ(mode(), RecordMode::append);
    program.type(kPersons1801, kAgeField, "40");
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(storedNames(), (Names{"Hans"}));
}

TEST_F(RecordCommands, AnEmptyNewRecordIsDroppedAndTheOnlyRecordCanBeDeleted) {
    program.type(kPersons1801, 2, "");  // "Kildeår" keeps nothing in a first record
    program.pressFrame(dlg101::Gem);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_TRUE(storedNames().empty());
    EXPECT_EQ(mode(), RecordMode::browse);
    typePerson("Hans", "40");
    program.pressFrame(dlg101::First);
    program.boxes.answer(BoxAnswer::Yes);
    program.pressFrame(dlg101::Slet);
    EXPECT_TRUE(storedNames().empty());
    EXPECT_EQ(program.caption(program.frame(), dlg101::RecordNumber).substr(0, 1), "0");
    EXPECT_EQ(program.caption(program.frame(), dlg101::RecordCount).substr(0, 1), "0");
}

// Proof-reading is begun with "Korrektur" on the start page, and each correction is typed and
// left with Tab, as a proof-reader works: leaving a field copies its text into the record's
// values, so only a comparison with the file sees the correction.
TEST_F(RecordCommands, ProofReadingAsksForEachCorrectionTypedAndLeftWhenTheRecordIsLeft) {
    typePerson("Hans", "40");
    typePerson("Maren", "38");
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::Korrektur);  // "Korrektur"
    program.selectTab(kPersons1801);
    ASSERT_TRUE(program.runMessageLoop());
    ASSERT_EQ(mode(), RecordMode::proofBrowse);
    program.clickFrame(dlg101::First);
    ASSERT_EQ(shownName(), "Hans");
    program.boxes.clear();

    program.typeAndLeave(kPersons1801, kAgeField, "41");
    program.typeAndLeave(kPersons1801, kOccupationField, "Smed");
    program.boxes.answer(BoxAnswer::No);
    program.boxes.answer(BoxAnswer::No);
    program.clickFrame(dlg101::Next);
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Skal rettelsen gemmes?", "Skal rettelsen gemmes?"}));
    EXPECT_EQ(storedNames(), (Names{"Hans", "Maren"}));
    EXPECT_EQ(mode(), RecordMode::proofBrowse);  // proof-reading stays
    EXPECT_EQ(shownName(), "Maren");

    program.clickFrame(dlg101::First);
    program.typeAndLeave(kPersons1801, kAgeField, "41");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    program.clickFrame(dlg101::Next);
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Skal rettelsen gemmes?"}));
    EXPECT_EQ(storedAges(), (Names{"41", "38"}));
    EXPECT_EQ(shownName(), "Maren");

    program.typeAndLeave(kPersons1801, kAgeField, "37");
    program.clickFrame(dlg101::Gem);  // proof-reading: save and go on to the next record
    EXPECT_EQ(storedAges(), (Names{"41", "37"}));
    EXPECT_EQ(mode(), RecordMode::proofBrowse);

    program.clickFrame(dlg101::First);
    program.typeAndLeave(kPersons1801, kAgeField, "42");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    program.clickFrame(dlg101::Ny);
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Skal rettelsen gemmes?"}));
    EXPECT_EQ(storedAges(), (Names{"42", "37"}));
}

// The first records of a transcription make it exportable as soon as the transcriber is back
// on the start page, without a restart or another save of the documentation.
TEST_F(RecordCommands, TheStartPageOffersTheExportOnceTheFirstRecordsAreTyped) {
    ASSERT_FALSE(program.enabled(program.startPage(), dlg142::Eksport));
    typePerson("Hans Jensen", "40");
    program.pressFrame(dlg101::Tilbage);  // the new record after the save is dropped
    program.pressFrame(dlg101::Tilbage);  // back to the start page
    ASSERT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::Eksport));
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

// "Statistik" follows the records as "Eksport" does: the first records typed in a run are
// counted from the start page at once, as after a restart (clicked, not pressed in code).
TEST_F(RecordCommands, StatisticsCountTheFirstRecordsTypedInTheRunWithoutARestart) {
    ASSERT_TRUE(program.runMessageLoop());
    for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{
             {2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, "Hans Jensen"}, {kAgeField, "40"}}) {
        program.typeAndLeave(kPersons1801, field, text);
    }
    program.clickFrame(dlg101::Gem);
    program.clickFrame(dlg101::Tilbage);  // "Af&bryd": the next new record is dropped
    program.clickFrame(dlg101::Tilbage);  // back to the start page
    ASSERT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::Eksport));
    QWidget* statistics = dialogControl(program.startPage(), dlg142::Statistik);
    ASSERT_TRUE(statistics->isVisible() && statistics->isEnabled());
    bool listShown = false;
    answerNextModal([&listShown](QWidget* list) {
        listShown = true;
        clickControl(list, 2);
    });
    QTest::mouseClick(statistics, Qt::LeftButton);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(program.entry().PostCounts.at(kPersons1801), 1);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

// Deletes record s of part p as another copy of the program does, with plain writes to the
// file this program holds open: the posts around it linked past it, the posts after it
// renumbered, the head's count one less (its block is left unused).
void deleteBehindTheProgram(const std::filesystem::path& file, int part, int s) {
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    auto readBlock = [fd](std::int32_t b) {
        BlockBytes bytes{};
        EXPECT_EQ(::pread(fd, bytes.data(), kBlockSize, static_cast<off_t>(b - 1) * kBlockSize), kBlockSize);
        return decodeBlock(bytes);
    };
    auto writeBlock = [fd](std::int32_t b, const RecordBlock& block) {
        const BlockBytes bytes = encodeBlock(block);
        EXPECT_EQ(::pwrite(fd, bytes.data(), kBlockSize, static_cast<off_t>(b - 1) * kBlockSize), kBlockSize);
    };
    RecordBlock head = readBlock(part + 1);
    std::vector<std::int32_t> posts;
    for (std::int32_t b = head.link(); b > part + 1; b = readBlock(b).next()) posts.push_back(b);
    ASSERT_GT(static_cast<int>(posts.size()), s);
    ASSERT_GT(s, 1);
    const RecordBlock gone = readBlock(posts[static_cast<std::size_t>(s - 1)]);
    RecordBlock before = readBlock(posts[static_cast<std::size_t>(s - 2)]);
    before.next() = gone.next();
    writeBlock(posts[static_cast<std::size_t>(s - 2)], before);
    for (std::size_t k = static_cast<std::size_t>(s); k < posts.size(); ++k) {
        RecordBlock after = readBlock(posts[k]);
        if (k == static_cast<std::size_t>(s)) after.prev() = gone.prev();
        after.seq() = static_cast<std::int32_t>(k);
        writeBlock(posts[k], after);
    }
    head.nSeq() -= 1;
    writeBlock(part + 1, head);
    ::close(fd);
}

// "Post #" through the part index after another copy deleted a record before the one asked
// for: the number shows the record now at that place, as a walk from the part's head would.
TEST(RecordNumber, ARecordNumberShowsTheRecordNowThereAfterAnotherCopyDeletedOneBeforeIt) {
    EntryProgram program;
    ASSERT_TRUE(program.startWithPersons(30));
    ASSERT_TRUE(program.runMessageLoop());
    auto* box = qobject_cast<QLineEdit*>(dialogControl(program.frame(), dlg101::RecordNumber));
    auto goToNumber = [&](const char* typed) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        return program.text(kPersons1801, kNameField);
    };
    ASSERT_EQ(goToNumber("25"), "Person 25");
    deleteBehindTheProgram(program.startFolderPath() / "K1801.vdb", kPersonPart, 20);
    EXPECT_EQ(goToNumber("25"), "Person 26");
    EXPECT_EQ(goToNumber("20"), "Person 21");
    EXPECT_EQ(goToNumber("19"), "Person 19");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

TEST_F(RecordCommands, CancellingANewRecordInAnEmptyGroupStoresNothing) {
    program.type(kPersons1801, 2, "1801");
    program.type(kPersons1801, 3, "Ribe");
    program.type(kPersons1801, 4, "1");
    program.type(kPersons1801, kNameField, "Hans");
    program.type(kPersons1801, kAgeField, "40");
    program.pressFrame(dlg101::Tilbage);  // "Af&bryd"
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(RecordCommands, CorrectingWhileProofReadingKeepsK) {
    typePerson("Hans", "40");
    program.pressFrame(dlg101::First);
    program.entry().EditMode.at(kPersons1801) = RecordMode::proofBrowse;
    program.pressFrame(dlg101::Ret);
    EXPECT_EQ(mode(), RecordMode::proofBrowse);
    program.type(kPersons1801, kAgeField, "41");
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(storedAges(), (Names{"41"}));
    EXPECT_EQ(mode(), RecordMode::proofBrowse);
}

}  // namespace
}  // namespace vurn::test
