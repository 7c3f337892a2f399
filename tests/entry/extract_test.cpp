// "Ekstrakt" in the export menu on the shipped census edition, driven by mouse and keys as the
// user does: the part and the new number chosen, the two steps on the import panel, and the new
// transcription in its own folder with every value and every link of the households and persons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d196.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "entry_program.h"
#include "platform/progress_window.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "store/data_check.h"
#include "support/bad_sector.h"
#include "support/modal_answer.h"
#include "support/small_disk.h"
#include "support/stored_posts.h"

namespace vurn::test {
namespace {

// These numbers serve both as tabs of the entry window and as parts of the database file, so the
// same constant goes to selectTab and to storedPosts.
constexpr int kHouseholds = 3;  // CEN-1845
constexpr int kPersons = 4;     // CEN-1845-Personer
constexpr int kMain = 1;
// Field numbers count from 1. storedColumn takes such a number as it is, while the values of a
// StoredPost count from 0 and need it less one: field 18 is values.at(17).
constexpr int kExported = 18;  // "Eksporteret" of the documentation and of its import page
constexpr int kRecordCount = 19;  // "Antal poster"
constexpr int kMainExported = 11;  // "Eksporteret" of group 1

// Each test starts from a restarted program with one linked transcription, K1845, and its message
// loop running. prepare() answers the dialogs up to the import panel, and the tests then press the
// panel's buttons themselves. ImportPhase tells the step: -1 after the number is taken, -2 once
// the target is settled, 0 when the extract is written.
class Extract : public ::testing::Test {
protected:
    // Households 41 (Hans, Maren, Ole) and 42 (Peder) typed, and the program started again (its
    // start page offers the export of a transcription that holds records).
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
        // The second household gets no typed fields. Its number 42 is expected to come from the
        // form itself, following 41, and the test of the marked record reads it back. The uneven
        // split, three persons and one, lets a link to the wrong household show.
        program.typeHouseholdsWithPersons(
            kHouseholds, kPersons,
            {{{{4, "1845"}, {5, "Ribe"}, {6, "41"}},
              {{{6, "Hans"}, {8, "40"}}, {{6, "Maren"}, {8, "40"}}, {{6, "Ole"}, {8, "40"}}}},
             {{}, {{{6, "Peder"}, {8, "7"}}}}});
        program.pressFrame(dlg101::Tilbage);
        program.exit();
        ASSERT_TRUE(program.start());
        // From here on texts() holds just the boxes a test causes itself, so a test can demand
        // that there were none.
        program.boxes.clear();
        sourceFolder = program.entry().DataFolder;
        // The data folder ends in a slash. The tests build the new folder by appending to it, as
        // in sourceFolder + "K9/", and would name a wrong path without it.
        ASSERT_EQ(sourceFolder, programPath(sourceFolderPath()) + "/");
        // The loop must run before the first click, because its filters are what see the mouse and
        // the keys.
        ASSERT_TRUE(program.runMessageLoop());
    }

    // Clicks with the mouse, unlike EntryProgram::press, which also works on hidden or disabled
    // buttons. A failed ASSERT in here ends just this helper and not the calling test, so the id
    // is printed to tell which button was meant.
    static void click(DialogRecord& dialog, int id) {
        QWidget* button = dialogControl(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        // Qt drops a click on a disabled widget without a word. Checking first makes the test fail
        // at the button and not at some later expectation.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
        QApplication::setActiveWindow(button->window());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The part list (dialog 145): its lines kept, line `row` (from 0) clicked, "OK".
    static void choosePart(QWidget* list, int row) {
        // Controls are found by object name, which is "c" followed by the control's number in the
        // dialog.
        auto* lines = list->findChild<QListWidget*>(QStringLiteral("c1057"));
        ASSERT_NE(lines, nullptr);
        // The list is static and outlives a test, so it is emptied each time and holds the lines
        // of the part list shown last.
        partLines.clear();
        for (int k = 0; k < lines->count(); ++k) partLines.push_back(fromQString(lines->item(k)->text()));
        // item(row) is null beyond the last line, and the click below would then dereference it.
        ASSERT_LT(row, lines->count());
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list widget around it.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(row)).center());
        clickControl(list, 1);
    }
    // Gives choosePart the single-argument form that answerNextModal calls.
    static void chooseFirstPart(QWidget* list) { choosePart(list, 0); }

    // The question for the new number (dialog 204): what it shows is typed over, "OK".
    static void answerNumber(QWidget* query, const QString& number) {
        auto* edit = query->findChild<QLineEdit*>(QStringLiteral("c1227"));
        ASSERT_NE(edit, nullptr);
        // Ctrl+A selects the number already shown, so the first key replaces it. Without this the
        // typed number would be added to the old one.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, number);
        clickControl(query, 1);
    }

    // "Eksport", "Ekstrakt", the first part of the list (the households) and the number typed.
    void prepare(const QString& number) {
        // The answers are queued before the click, in the order the dialogs open: menu, part list,
        // number. A dialog that opened with no answer waiting would keep the test standing in its
        // modal loop.
        answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
        answerNextModal(chooseFirstPart);
        answerNextModal([number](QWidget* query) { answerNumber(query, number); });
        click(program.startPage(), dlg142::Eksport);
        // An empty queue means that all three dialogs have come and been answered. After this the
        // import panel should show the first step.
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    }

    DialogRecord& panel() { return program.shell().dialogs.importPanel; }
    // The panel may have no widget, which counts as not shown.
    bool panelShown() { return dialogWidget(panel()) != nullptr && dialogWidget(panel())->isVisible(); }
    // The source transcription's folder on disk (its data folder is the start folder), and the
    // folder below it that an extract makes.
    std::filesystem::path sourceFolderPath() const { return program.startFolderPath(); }
    // Composes the path and creates nothing, so tests can use it to check that the folder does not
    // exist.
    std::filesystem::path newFolder(const std::string& number) { return sourceFolderPath() / number; }

    static std::vector<std::string> partLines;
    EntryProgram program;
    std::string sourceFolder;
};

// A static data member that is not inline needs this one definition outside the class.
std::vector<std::string> Extract::partLines;

// Leaves out the block numbers and links. Those depend on where a record lies in its file, so two
// files with the same records may differ in them.
std::vector<std::vector<std::string>> valuesOf(const std::vector<StoredPost>& posts) {
    std::vector<std::vector<std::string>> values;
    for (const StoredPost& post : posts) values.push_back(post.values);
    return values;
}

// Follows one extract through both steps and then compares the new file with the source: first the
// values, then the links, then the main record and the documentation.
TEST_F(Extract, TheHouseholdsAndTheirPersonsBecomeANewTranscriptionInItsOwnFolder) {
    // The source was exported: its documentation says when, and counts its six records.
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
    // This export stamps the source with a time. Without it the blank "Eksporteret" fields checked
    // below would prove nothing, since there would be no time to carry over.
    click(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    ASSERT_FALSE(isBlank(program.entry().Doc.Eksporttidspunkt));
    program.boxes.clear();
    prepare(QStringLiteral("k9"));
    // Each line is the number of records, a tab and the part's name. The main record's part is not
    // offered, though the file holds one.
    EXPECT_EQ(partLines, (std::vector<std::string>{"2\tCEN-1845", "4\tCEN-1845-Personer"}));
    ASSERT_TRUE(panelShown());
    const int page = program.form().importDocGroup;
    // The first step is reached. ExportFlag marks that the import panel is serving an extract now
    // and not an import.
    EXPECT_EQ(program.entry().ImportPhase, -1);
    EXPECT_TRUE(program.entry().ExportFlag);
    // Typed as "k9", the number is taken in capitals.
    EXPECT_EQ(program.text(page, 1), "K9");
    // What the page shows of the new transcription is its own: not exported, its records not
    // yet copied.
    EXPECT_EQ(program.text(page, kExported), "");
    EXPECT_EQ(program.text(page, kRecordCount), "");
    EXPECT_EQ(program.caption(panel(), dlg160::Status), "Exp1");
    EXPECT_EQ(program.caption(panel(), dlg160::Udfoer), "N\xE6ste skridt");
    EXPECT_EQ(program.caption(panel(), dlg160::KunKonvertering), "Afbryd");
    EXPECT_FALSE(dialogControl(panel(), dlg160::OK)->isVisible());
    EXPECT_FALSE(dialogControl(panel(), dlg160::List1157)->isVisible());
    EXPECT_EQ(windowText(program.shell().formWindows.title.at(page)), "Dokumentation for Special eksport");

    // The first press settles the target and shows it, while nothing is written yet. The folder
    // must still be missing after it.
    click(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.entry().ImportPhase, -2);
    EXPECT_EQ(program.caption(panel(), dlg160::Udfoer), "Gem");
    const std::filesystem::path newFile = newFolder("K9") / "K9.vdb";
    EXPECT_EQ(program.caption(panel(), dlg160::ImportFileChoice), programPath(newFile));
    EXPECT_EQ(program.text(page, 27), sourceFolder + "K9/");  // "Sti"
    EXPECT_EQ(program.text(page, kExported), "");
    EXPECT_EQ(program.text(page, kRecordCount), "");
    EXPECT_FALSE(std::filesystem::exists(newFolder("K9")));

    // The same button, now named "Gem", does the writing. Afterwards the program stands on the new
    // transcription: phase 0, number K9 and K9's data folder.
    click(panel(), dlg160::Udfoer);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(program.entry().ExportFlag);
    EXPECT_FALSE(program.entry().ExportRunning);
    EXPECT_EQ(program.entry().ImportPhase, 0);
    EXPECT_EQ(program.entry().TranscriptionNumber, fixedWidth("K9", 8));
    EXPECT_EQ(program.entry().DataFolder, sourceFolder + "K9/");
    std::vector<std::string> inFolder;
    // Listing the whole folder catches a leftover of any name, which a check for one known file
    // would miss.
    for (const auto& file : std::filesystem::directory_iterator(newFolder("K9"))) inFolder.push_back(file.path().filename());
    EXPECT_EQ(inFolder, std::vector<std::string>{"K9.vdb"});  // the passing file is gone

    const std::filesystem::path oldFile = sourceFolderPath() / "K1845.vdb";
    for (int part : {kHouseholds, kPersons}) {
        EXPECT_EQ(valuesOf(storedPosts(newFile, part)), valuesOf(storedPosts(oldFile, part))) << part;
    }
    const std::vector<StoredPost> households = storedPosts(newFile, kHouseholds);
    const std::vector<StoredPost> persons = storedPosts(newFile, kPersons);
    ASSERT_EQ(households.size(), 2u);
    ASSERT_EQ(persons.size(), 4u);
    // A household's lkX is the block of its first person and its nrX the number of its persons. A
    // person's lkX is the household's block and the nrX the place within it. Hans, Maren and Ole
    // therefore have 1, 2 and 3 and all point to household 41, while Peder, persons[3], points to
    // household 42.
    EXPECT_EQ(households[0].lkX, persons[0].block);
    EXPECT_EQ(households[0].nrX, 3);
    EXPECT_EQ(households[1].lkX, persons[3].block);
    EXPECT_EQ(households[1].nrX, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(persons[static_cast<std::size_t>(k)].lkX, households[0].block);
        EXPECT_EQ(persons[static_cast<std::size_t>(k)].nrX, k + 1);
    }
    EXPECT_EQ(persons[3].lkX, households[1].block);
    const std::vector<StoredPost> main = storedPosts(newFile, kMain);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].values.at(0), "K9");
    EXPECT_EQ(main[0].values.at(2), "Ribe");
    EXPECT_EQ(main[0].values.at(8), "Alle 2 poster med CEN-1845 i indtastningen K1845 Ribe");  // "Kildebem"
    EXPECT_EQ(main[0].values.at(kMainExported - 1), "");

    // Groups are numbered with the data groups first, but the project base numbers its parts
    // without them, hence the subtraction.
    const int docPart = program.form().docGroup - program.form().dataGroupCount;
    const std::vector<StoredPost> docs = storedPosts(program.startFolderPath() / "cenA_Projekt.vdb", docPart);
    // The source's record comes first and the extract's after it, so docs[1] is K9.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[1].values.at(0), "K9");
    EXPECT_EQ(docs[1].values.at(26), sourceFolder + "K9/");  // "Sti": the new database's folder
    EXPECT_EQ(docs[1].values.at(kExported - 1), "");
    EXPECT_EQ(docs[1].values.at(kRecordCount - 1), "6");  // 2 households and their 4 persons
    ASSERT_TRUE(LOOKUPDOC("K9"));
    EXPECT_EQ(std::string(trimRight(program.entry().Doc.Kildebem)), "Alle 2 poster med CEN-1845 i indtastningen K1845 Ribe");
    EXPECT_EQ(std::string(trimRight(program.entry().Doc.Sogn)), "Ribe");
    EXPECT_TRUE(isBlank(program.entry().Doc.Eksporttidspunkt));
    EXPECT_TRUE(dataCheck(program.store(), "K9"));
    EXPECT_EQ(program.caption(program.startPage(), dlg142::StatusLine), "Databasen K9 er godkendt");
}

// A bad sector in the source half-way: nothing of the new transcription stays, the program is
// back on the source transcription, and "Gem" once the sector reads again writes it once.
TEST_F(Extract, AReadFailureLeavesNothingBehindAndGemAgainWritesOneDocumentation) {
    // The block numbers are read while the file can still be read, and they stay valid because the
    // extract does not change the source.
    const std::filesystem::path oldFile = sourceFolderPath() / "K1845.vdb";
    const std::vector<StoredPost> households = storedPosts(oldFile, kHouseholds);
    ASSERT_EQ(households.size(), 2u);
    prepare(QStringLiteral("K9"));
    click(panel(), dlg160::Udfoer);
    // The failing block is the second household's, so the fault strikes after the start of the
    // copy and there is something to clean up.
    BadSectorFileSystem badSector(households[1].block, [](const std::string& path) {
        return std::filesystem::path(path).filename() == "K1845.vdb";
    });
    // The store keeps a pointer to this local object. It has to be put back before the object goes
    // out of scope, and straight after the click so that the checks and the second "Gem" read
    // normally.
    program.store().fileSystem = &badSector;
    click(panel(), dlg160::Udfoer);
    program.store().fileSystem = &posixFileSystem();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Export_Setup - kan ikke l\xE6se den gamle database"});
    EXPECT_FALSE(std::filesystem::exists(newFolder("K9")));
    EXPECT_EQ(program.entry().DataFolder, sourceFolder);
    EXPECT_EQ(program.entry().TranscriptionNumber, fixedWidth("K1845", 8));
    EXPECT_EQ(program.entry().ImportPhase, -2);
    EXPECT_TRUE(program.entry().ExportFlag);
    EXPECT_TRUE(panelShown());
    // The failed run must also have closed its progress windows.
    EXPECT_EQ(progressLevels(), 0);

    program.boxes.clear();
    // The phase stayed at -2, so the same press tries again without asking for the part or the
    // number.
    click(panel(), dlg160::Udfoer);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(storedPosts(newFolder("K9") / "K9.vdb", kHouseholds).size(), 2u);
    const int docPart = program.form().docGroup - program.form().dataGroupCount;
    const std::vector<std::string> numbers = storedColumn(program.startFolderPath() / "cenA_Projekt.vdb", docPart, 1);
    // A count of 2 would mean that the failed try had already stored its documentation.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "K9"), 1);
}

// The new transcription's folder is a small disk that is full: the extract is refused with one
// box, nothing of it is left there, its documentation is not stored and the source is as it was;
// "Gem" once there is room writes it whole.
TEST_F(Extract, AFullDiskLeavesNothingBehindAndGemAgainWritesTheWholeExtract) {
    const std::filesystem::path oldFile = sourceFolderPath() / "K1845.vdb";
    const std::string source = readFile(oldFile);
    // The disk holds 1 << 20 = 1048576 bytes and is mounted as K9's own folder. The folder thus
    // exists before the number is typed, which is accepted as long as it holds no K9.vdb.
    SmallDisk disk(newFolder("K9"), 1 << 20);
    // Where the disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // Takes up all the room with a file named "filler", which is removed below to make space
    // again.
    leaveFree(newFolder("K9"), 0);
    prepare(QStringLiteral("K9"));
    click(panel(), dlg160::Udfoer);
    click(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.boxes.texts().size(), 1u) << ::testing::PrintToString(program.boxes.texts());
    std::vector<std::filesystem::path> left;
    for (const auto& file : std::filesystem::directory_iterator(newFolder("K9"))) left.push_back(file.path().filename());
    // Unlike after the read failure, the folder itself stays, since it was there before the
    // extract. Just the filler may be in it.
    EXPECT_EQ(left, std::vector<std::filesystem::path>{"filler"});
    EXPECT_EQ(readFile(oldFile), source);
    const int docPart = program.form().docGroup - program.form().dataGroupCount;
    const std::vector<std::string> numbers = storedColumn(program.startFolderPath() / "cenA_Projekt.vdb", docPart, 1);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "K9"), 0);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(progressLevels(), 0);

    std::filesystem::remove(newFolder("K9") / "filler");
    program.boxes.clear();
    click(panel(), dlg160::Udfoer);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(wholeFileIsSound(newFolder("K9") / "K9.vdb", program.form()));
    EXPECT_EQ(storedPosts(newFolder("K9") / "K9.vdb", kHouseholds).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(newFolder("K9") / "K9.extract.vdb"));
}

// One household marked as "from" and "to" in the households' table: that household alone, with
// its person, becomes the new transcription.
TEST_F(Extract, TheRecordMarkedInThePartsTableIsTheRun) {
    program.openForEntry();
    program.selectTab(kHouseholds);
    program.pressFrame(dlg101::TabelVisning);
    DialogRecord& table = program.shell().dialogs.tableView;
    const WindowHandle rows = tableViewState().TableListView;
    // Index -1 addresses all rows, as in a Windows list view, and state 0 under the selected mask
    // clears them. Row 1 is then the sole selection. Rows count from 0, so it is post nr. 2,
    // household 42.
    LISTVIEW_SETITEMSTATE(rows, -1, 0, kStateSelected);
    LISTVIEW_SETITEMSTATE(rows, 1, kStateSelected, kStateSelected);
    // Both ends of the run are set from the same selected row, which gives the run from 2 to 2.
    program.press(table, dlg139::Fra);
    program.press(table, dlg139::Til);
    program.press(table, dlg139::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.boxes.clear();
    QString question;
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    answerNextModal(chooseFirstPart);
    answerNextModal([&question](QWidget* query) {
        question = query->findChild<QLabel*>(QStringLiteral("c1228"))->text();
        answerNumber(query, QStringLiteral("K2"));
    });
    click(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_EQ(fromQString(question), "Posterne mellem nr. 2 og nr. 2 i CEN-1845 i indtastningen K1845 Ribe udtr\xE6kkes som:");
    click(panel(), dlg160::Udfoer);
    click(panel(), dlg160::Udfoer);
    const std::filesystem::path newFile = newFolder("K2") / "K2.vdb";
    // Value 3 of the stored record is what the window shows as field 6, for households and persons
    // alike. Peder comes along although the households' part alone was chosen.
    EXPECT_EQ(storedColumn(newFile, kHouseholds, 3), std::vector<std::string>{"42"});
    EXPECT_EQ(storedColumn(newFile, kPersons, 3), std::vector<std::string>{"Peder"});
    // The documentation counts the household and its person, not the source's six records
    // (which its stored documentation leaves to be counted when it is shown).
    const int docPart = program.form().docGroup - program.form().dataGroupCount;
    EXPECT_EQ(storedColumn(program.startFolderPath() / "cenA_Projekt.vdb", docPart, kRecordCount),
              (std::vector<std::string>{"", "2"}));
}

// A part of one post: the question names that post in the singular ("Alle 1 poster" it said).
TEST(ExtractOfOnePost, TheQuestionNamesTheOnePostInTheSingular) {
    // Builds its own program, because the fixture's transcription already holds several posts and
    // two parts with records.
    EntryProgram program;
    ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.pressFrame(dlg101::Tilbage);
    program.exit();
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.runMessageLoop());
    QString question;
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    // No answer for a part list is queued: with records in a single part the number is asked for
    // straight after the menu.
    answerNextModal([&question](QWidget* query) {
        question = query->findChild<QLabel*>(QStringLiteral("c1228"))->text();
        clickControl(query, 2);  // "Fortryd"
    });
    QWidget* eksport = dialogControl(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(eksport != nullptr && eksport->isEnabled());
    QApplication::setActiveWindow(eksport->window());
    QTest::mouseClick(eksport, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_EQ(fromQString(question), "Den ene post med CEN-1845 i indtastningen K1845 Ribe udtr\xE6kkes som:");
    EXPECT_FALSE(program.entry().ExportFlag);
}

// A database that appears under the new name after the number was taken (another program, a
// copy) is never replaced: "Gem" says so and writes nothing.
TEST_F(Extract, GemNeverReplacesADatabaseThatAppearedMeanwhile) {
    // The number is checked and taken while K9 does not exist. The file appears after the first
    // step, so the check made at "Gem" is the one that has to find it.
    prepare(QStringLiteral("K9"));
    click(panel(), dlg160::Udfoer);
    std::filesystem::create_directories(newFolder("K9"));
    { std::ofstream(newFolder("K9") / "K9.vdb") << "keep"; }
    click(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Jeg kan ikke oprette en ny database \"" +
                                                              programPath(newFolder("K9") / "K9.vdb") +
                                                              "\"\rDen findes allerede"});
    std::ifstream kept(newFolder("K9") / "K9.vdb");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(LOOKUPDOC("K9"));
    EXPECT_EQ(program.entry().DataFolder, sourceFolder);
    // The step is kept, so the user can press again once the other file is out of the way.
    EXPECT_EQ(program.entry().ImportPhase, -2);
}

TEST_F(Extract, AnEmptiedObligatoryFieldKeepsTheStep) {
    prepare(QStringLiteral("K9"));
    const int page = program.form().importDocGroup;
    // Inputs are indexed by field number, so at(3) is the field that the box below calls "felt nr.
    // 3".
    auto* parish = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(page).at(3)));
    ASSERT_NE(parish, nullptr);
    QApplication::setActiveWindow(parish->window());
    QTest::mouseClick(parish, Qt::LeftButton);
    QTest::keyClick(parish, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(parish, Qt::Key_Delete);
    click(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.boxes.texts().size(), 1u) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.texts()[0], "Manglende obligatoriske data - felt nr. 3 - Sogn");
    EXPECT_EQ(program.entry().ImportPhase, -1);
    EXPECT_EQ(program.caption(panel(), dlg160::Udfoer), "N\xE6ste skridt");
    // The cursor must stand in the field that is missing, ready for typing, and not on the button.
    EXPECT_TRUE(parish->hasFocus());
}

// The persons' part after a person was deleted: the part head may still count her, the extract
// of "all" of them copies the persons there are.
TEST_F(Extract, AllPersonsAfterADeletionAreThePersonsThereAre) {
    program.openForEntry();
    program.selectTab(kPersons);
    program.pressFrame(dlg101::Last);
    // Makes sure that the right person is about to be deleted. Otherwise the list of names at the
    // end would fail for a reason hard to see.
    ASSERT_EQ(program.text(kPersons, 6), "Peder");
    // The answer to the question that "Slet" asks has to be waiting before the button is pressed.
    program.boxes.answer(BoxAnswer::Yes);
    program.pressFrame(dlg101::Slet);
    program.pressFrame(dlg101::Tilbage);
    program.boxes.clear();
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    // Row 1 is the second line of the list, the persons' part.
    answerNextModal([](QWidget* list) { choosePart(list, 1); });
    answerNextModal([](QWidget* query) { answerNumber(query, QStringLiteral("K3")); });
    click(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    ASSERT_TRUE(panelShown());
    click(panel(), dlg160::Udfoer);
    click(panel(), dlg160::Udfoer);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    const std::filesystem::path newFile = newFolder("K3") / "K3.vdb";
    EXPECT_EQ(storedColumn(newFile, kPersons, 3), (std::vector<std::string>{"Hans", "Maren", "Ole"}));
    // Taking the persons does not bring their households, the reverse of taking the households.
    // The persons' links must then be 0, since a block number kept from the source would point to
    // no household here.
    EXPECT_TRUE(storedPosts(newFile, kHouseholds).empty());
    for (const StoredPost& person : storedPosts(newFile, kPersons)) EXPECT_EQ(person.lkX, 0);
}

TEST_F(Extract, AfbrydWritesNothingAndLeavesTheImportPanelToTheImport) {
    // The captions, the OK button and the title are noted before the extract borrows the panel,
    // for comparison at the end.
    const std::string stepCaption = program.caption(panel(), dlg160::Udfoer);
    const std::string cancelCaption = program.caption(panel(), dlg160::KunKonvertering);
    // isHidden tells the button's own setting. isVisible would be false here whatever that setting
    // is, because the panel around the button is not shown yet.
    const bool okShown = !dialogControl(panel(), dlg160::OK)->isHidden();
    const int page = program.form().importDocGroup;
    const std::string title = windowText(program.shell().formWindows.title.at(page));
    prepare(QStringLiteral("K9"));
    ASSERT_TRUE(panelShown());
    click(panel(), dlg160::Udfoer);
    // During an extract this button carries the caption "Afbryd". It is pressed at the second
    // step, after the target was shown, to prove that no folder was made for it.
    click(panel(), dlg160::KunKonvertering);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(dialogWidget(program.startPage())->isVisible());
    EXPECT_FALSE(program.entry().ExportFlag);
    EXPECT_FALSE(program.entry().ExportRunning);
    EXPECT_FALSE(std::filesystem::exists(newFolder("K9")));
    EXPECT_FALSE(LOOKUPDOC("K9"));
    EXPECT_TRUE(program.boxes.texts().empty());
    // the panel is the import's again, as it was
    EXPECT_EQ(program.caption(panel(), dlg160::Udfoer), stepCaption);
    EXPECT_EQ(program.caption(panel(), dlg160::KunKonvertering), cancelCaption);
    EXPECT_EQ(!dialogControl(panel(), dlg160::OK)->isHidden(), okShown);
    EXPECT_EQ(windowText(program.shell().formWindows.title.at(page)), title);
}

TEST_F(Extract, EnterInTheDocumentationPageOnlySaysThereIsMoreToCome) {
    prepare(QStringLiteral("K9"));
    ASSERT_TRUE(panelShown());
    const int page = program.form().importDocGroup;
    // With inputs indexed from 1, the field count is the index of the last field. Return is tried
    // there because in an earlier field it goes on to the next one.
    QWidget* last = widgetOf(program.shell().formWindows.input.at(page).at(fieldCountOf(page)));
    ASSERT_NE(last, nullptr);
    QApplication::setActiveWindow(last->window());
    QTest::mouseClick(last, Qt::LeftButton);
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Export_Setup - more to come"});
    EXPECT_EQ(program.entry().ImportPhase, -1);
    EXPECT_FALSE(std::filesystem::exists(newFolder("K9")));
}

TEST_F(Extract, AUsedNumberAndAnExistingDatabaseAreRefusedAndTheNumberAskedAgain) {
    std::filesystem::create_directories(newFolder("K7"));
    { std::ofstream(newFolder("K7") / "K7.vdb") << "keep"; }
    // The first round is given up at the part list. The export must be marked as ended by that,
    // and the second round shows that it can be started again.
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    answerNextModal([](QWidget* list) { clickControl(list, 2); });  // the part list: "Fortryd"
    click(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_FALSE(program.entry().ExportRunning);

    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    answerNextModal(chooseFirstPart);
    // Four questions are queued for one export: the first three numbers are refused and asked
    // again, and k8 is accepted. That makes three boxes for four numbers.
    for (const char* typed : {"k1845", "../x", "k7", "k8"}) {
        answerNextModal([typed](QWidget* query) { answerNumber(query, QString::fromLatin1(typed)); });
    }
    click(program.startPage(), dlg142::Eksport);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    const std::vector<std::string> texts = program.boxes.texts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "Indtastningen K1845 findes allerede\rV\xE6lg et andet indtastningsnummer til eksporten");
    // Just the number in capitals is looked for, which shows that "../x" was refused by name and
    // did not become a path outside the data folder.
    EXPECT_NE(texts[1].find("../X"), std::string::npos);
    EXPECT_EQ(texts[2], "Databasen " + programPath(newFolder("K7") / "K7.vdb") +
                            " findes allerede\rV\xE6lg et andet indtastningsnummer til eksporten");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(program.entry().Extract.newNumber, "K8");
    // Taking the number does not move the program to the new folder. That happens when "Gem" has
    // written the extract.
    EXPECT_EQ(program.entry().DataFolder, sourceFolder);
}

}  // namespace
}  // namespace vurn::test
