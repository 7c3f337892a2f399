// The file a transcription chosen on the start page opens, on the shipped census edition with
// real files in a temporary start folder, every step a click or a key as the user makes it.
//
// After an extract, a package import or a foreign import has made another transcription in
// another folder the current one, the first transcription chosen again (its documentation
// browsed to and "Tilbage", or "Oversigt" and "Vælg") opens its own file with its records, and a
// record saved lands in that file; so does the next start. And a transcription whose file is missing although its
// documentation says data were typed is never given a new, empty file: the user is told where
// the file was looked for and chooses a backup copy, another folder or the start page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QAbstractButton>
#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d132.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d196.h"
#include "dialogs/d230.h"
#include "entry_program.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/stored_posts.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr int kHouseholds = 3;        // CEN-1845
constexpr int kPersons = 4;           // CEN-1845-Personer
constexpr int kHouseholdNumber = 6;   // "Husstandsnr."
constexpr int kStoredHouseholdNumber = 3;

// A person file whose name proposes the number K1850.
const std::string kPersonsFile =
    "Navn;Alder;Sted\r\n"
    "Anna;30;Ribe\r\n"
    "S\xF8ren;4;\xC5rhus\r\n";

// A click with the mouse on a button of a dialog shown, through the program's message loop.
void click(DialogRecord& dialog, int id) {
    QWidget* button = dialogControl(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    // after a modal window the offscreen platform activates no window, as a desktop would
    QApplication::setActiveWindow(button->window());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
}

// The line of a list dialog that begins with `start`, clicked with the mouse.
void clickLine(QWidget* dialog, const QString& start) {
    auto* lines = dialog->findChild<QListWidget*>(QStringLiteral("c1057"));
    ASSERT_NE(lines, nullptr);
    const QList<QListWidgetItem*> found = lines->findItems(start, Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1) << start.toStdString();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(found[0]).center());
}

class TranscriptionFiles : public ::testing::Test {
protected:
    // K1845 in the start folder with households 41 (Hans, Maren) and 42 (Ole), and the program
    // started again.
    void startWithTwoHouseholds() {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
        program.typeHouseholdsWithPersons(
            kHouseholds, kPersons,
            {{{{4, "1845"}, {5, "Ribe"}, {kHouseholdNumber, "41"}}, {{{6, "Hans"}, {8, "40"}}, {{6, "Maren"}, {8, "40"}}}},
             {{{4, "1845"}, {5, "Ribe"}, {kHouseholdNumber, "42"}}, {{{6, "Ole"}, {8, "7"}}}}});
        program.pressFrame(dlg101::Tilbage);
        exitProgram();
        restart();
    }
    // "Afslut programmet", with the message loop's filter gone first (a run that ends with it
    // installed leaves the next run's modal windows unable to open).
    void exitProgram() {
        program.shell().loop.reset();
        program.exit();
    }
    void restart() {
        ASSERT_TRUE(program.start());
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
    }

    // "Eksport" -> "Default Eksport": the package K1845.zip in the data folder; the documentation
    // now counts the records and names the time of the export.
    void exportPackage() {
        answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
        click(program.startPage(), dlg142::Eksport);
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
        ASSERT_TRUE(fs::exists(folder() / "K1845.zip"));
        program.boxes.clear();
    }

    // "&Indtastning": the households' tab clicked; then a household typed and saved with "&Ny"
    // and "&Gem", and back on the start page.
    void openForEntry() {
        click(program.startPage(), dlg142::IndtastningEtc);
        auto* tabs = qobject_cast<QTabBar*>(dialogControl(program.shell().dialogs.tabHost, dlg141::TabBar));
        ASSERT_NE(tabs, nullptr);
        const int tab = program.shell().formWindows.tabs.TabOfGroup.at(kHouseholds);
        ASSERT_GT(tab, 0);
        QApplication::setActiveWindow(tabs->window());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab - 1).center());
        ASSERT_EQ(program.entry().currentGroup, kHouseholds);
    }
    void addHousehold(const std::string& number) {
        click(program.frame(), dlg101::Ny);
        for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{{4, "1845"}, {5, "Ribe"}, {kHouseholdNumber, number}}) {
            program.type(kHouseholds, field, text);
        }
        click(program.frame(), dlg101::Gem);
        click(program.frame(), dlg101::Tilbage);  // "Af&bryd": the next new household
        click(program.frame(), dlg101::Tilbage);
        ASSERT_TRUE(isWindowVisible(program.startPage().window));
    }

    Texts households(const fs::path& file) { return storedColumn(file, kHouseholds, kStoredHouseholdNumber); }
    fs::path folder() const { return program.startFolderPath(); }
    std::string startFolder() { return program.shell().identity.StartFolder; }
    DialogRecord& panel() { return program.shell().dialogs.importPanel; }

    EntryProgram program;
};

// --- The roads that make another transcription current ---------------------------------------

enum class Road { Extract, PackageImport, ForeignImport };
enum class Choice { BrowseAndBack, Overview };

struct RoadCase {
    Road road;
    Choice choice;
    const char* name;
};

class ChosenAgain : public TranscriptionFiles, public ::testing::WithParamInterface<RoadCase> {
protected:
    // "Eksport", "Ekstrakt", all households with their persons, as X1845: the new transcription
    // in the folder X1845 below the data folder.
    fs::path extract() {
        answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
        answerNextModal([](QWidget* list) {  // the parts with records: the households first
            auto* lines = list->findChild<QListWidget*>(QStringLiteral("c1057"));
            ASSERT_NE(lines, nullptr);
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(0)).center());
            clickControl(list, 1);
        });
        answerNextModal([](QWidget* query) {
            auto* edit = query->findChild<QLineEdit*>(QStringLiteral("c1227"));
            ASSERT_NE(edit, nullptr);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("X1845"));
            clickControl(query, 1);
        });
        click(program.startPage(), dlg142::Eksport);
        EXPECT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
        click(panel(), dlg160::Udfoer);  // "Næste skridt"
        click(panel(), dlg160::Udfoer);  // "Gem"
        EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "X1845");
        return folder() / "X1845";
    }

    // K1845 exported, its package moved to a folder of its own and imported from there; K1845
    // is kept, so the package goes in as K1845a beside the package. The documentation page of
    // K1845a is shown.
    fs::path importPackage() {
        exportPackage();
        const fs::path packages = folder() / "pakker";
        fs::create_directory(packages);
        fs::rename(folder() / "K1845.zip", packages / "K1845.zip");
        for (BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok}) program.boxes.answer(answer);
        const QString package = toQString(programPath(packages / "K1845.zip"));
        answerNextModal([package](QWidget* dialog) { chooseFile(dialog, package); });
        click(program.startPage(), dlg142::Import);
        EXPECT_EQ(pendingModalAnswers(), 0);
        EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
        EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1845a");
        EXPECT_TRUE(fs::exists(packages / "K1845a.vdb"));
        return packages;
    }

    // "Import", "Nej", a file of persons; its documentation typed with the data folder "fremmed",
    // names and ages mapped, OK: K1850 in that folder.
    fs::path importForeignFile() {
        const fs::path file = folder() / "K1850ab.csv";
        std::ofstream(file, std::ios::binary) << kPersonsFile;
        const fs::path target = folder() / "fremmed";
        program.boxes.answer(BoxAnswer::No);
        answerNextModal([file](QWidget* dialog) { chooseFile(dialog, toQString(programPath(file))); });
        click(program.startPage(), dlg142::Import);
        click(panel(), dlg160::Udfoer);
        EXPECT_EQ(program.entry().ImportPhase, 3) << ::testing::PrintToString(program.boxes.texts());
        const int g = program.form().importDocGroup;
        choosePart(2);
        answerNextModal([](QWidget* list) { clickControl(list, 1); });  // the parishes named Ribe: none taken
        program.typeAndLeave(g, 3, "Ribe");
        program.typeAndLeave(g, 11, "C 123");
        program.typeAndLeave(g, 13, "AMB");
        fs::create_directory(target);
        program.type(g, kDocumentationDataFolder, programPath(target));
        choosePart(28);
        click(panel(), dlg160::OK);
        EXPECT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
        for (const auto& [column, field] : std::vector<std::pair<int, int>>{{0, 5}, {1, 7}}) {
            doubleClickRow(dlg160::List1157, column);
            doubleClickRow(dlg160::List1162, field);
        }
        program.boxes.answer(BoxAnswer::Yes);  // obligatory fields the file does not feed: go on
        program.boxes.answer(BoxAnswer::Ok);
        click(panel(), dlg160::OK);
        EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1850");
        EXPECT_TRUE(fs::exists(target / "K1850.vdb")) << ::testing::PrintToString(program.boxes.texts());
        return target;
    }

    // The "Vælg" button of field f of the import documentation: the census CEN-1801 checked.
    void choosePart(int f) {
        answerNextModal([](QWidget* dialog) {
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->text() == QStringLiteral("CEN-1801")) button->click();
            }
            clickControl(dialog, 1);
        });
        QWidget* button = widgetOf(program.shell().formWindows.button.at(program.form().importDocGroup).at(f));
        ASSERT_NE(button, nullptr) << f;
        QApplication::setActiveWindow(button->window());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; })) << f;
    }

    void doubleClickRow(int listId, int r) {
        auto* tree = qobject_cast<QTreeWidget*>(dialogControl(panel(), listId));
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* item = tree->topLevelItem(r);
        ASSERT_NE(item, nullptr) << listId << " row " << r;
        tree->scrollToItem(item);
        QApplication::setActiveWindow(tree->window());
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // The first documentation record (K1845) browsed to with "|<", and "Tilbage".
    void browseToTheFirstAndBack() {
        if (!isWindowVisible(program.shell().dialogs.documentationPage.window)) {
            click(program.startPage(), dlg142::DokumentationAfIndtastning);
        }
        click(program.frame(), dlg101::First);
        ASSERT_EQ(program.text(program.form().docGroup, 1), "K1845");
        click(program.frame(), dlg101::Tilbage);
    }

    // "Oversigt" under the documentation, the line of the number clicked, "Vælg".
    void chooseInTheOverview(const std::string& number = "K1845") {
        if (!isWindowVisible(program.startPage().window)) click(program.frame(), dlg101::Tilbage);
        const QString line = toQString(number + "\t");
        answerNextModal([line](QWidget* list) {
            clickLine(list, line);
            clickControl(list, dlg132::Vaelg);
        });
        click(program.startPage(), dlg142::OversigtDokumentation);
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    }
};

TEST_P(ChosenAgain, TheFirstTranscriptionOpensItsOwnFileAndASaveLandsThere) {
    startWithTwoHouseholds();
    fs::path otherFolder;
    switch (GetParam().road) {
        case Road::Extract: otherFolder = extract(); break;
        case Road::PackageImport: otherFolder = importPackage(); break;
        case Road::ForeignImport: otherFolder = importForeignFile(); break;
    }
    const std::string other(trim(program.entry().TranscriptionNumber));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(otherFolder, folder());
    program.boxes.clear();

    if (GetParam().choice == Choice::BrowseAndBack) {
        browseToTheFirstAndBack();
    } else {
        chooseInTheOverview();
    }
    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    const fs::path own = folder() / "K1845.vdb";
    EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1845");
    EXPECT_EQ(program.entry().DataFolder, startFolder());
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(own));
    EXPECT_TRUE(startsWith(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K1845\r"));
    EXPECT_TRUE(startsWith(program.caption(program.startPage(), dlg142::Eksport), "&Eksport: K1845"));
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::Eksport));

    openForEntry();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(program.store().cursors.at(kHouseholds).recordCount, 2);
    EXPECT_EQ(program.text(kHouseholds, kHouseholdNumber), "42");
    addHousehold("43");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());

    EXPECT_EQ(households(own), (Texts{"41", "42", "43"}));
    EXPECT_FALSE(fs::exists(otherFolder / "K1845.vdb"));
    // group 1 of K1845 repeats its own documentation, not the other transcription's
    const std::vector<StoredPost> main = storedPosts(own, 1);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].values.at(0), "K1845");

    // The next start: K1845 is current in its own folder, and the other transcription, chosen
    // again, in its own.
    exitProgram();
    restart();
    EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1845");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(own));
    chooseInTheOverview(other);
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(otherFolder / (other + ".vdb")));
}

const RoadCase kRoads[] = {
    {Road::Extract, Choice::BrowseAndBack, "ExtractThenBrowseAndBack"},
    {Road::Extract, Choice::Overview, "ExtractThenOverview"},
    {Road::PackageImport, Choice::BrowseAndBack, "PackageImportThenBrowseAndBack"},
    {Road::PackageImport, Choice::Overview, "PackageImportThenOverview"},
    {Road::ForeignImport, Choice::BrowseAndBack, "ForeignImportThenBrowseAndBack"},
    {Road::ForeignImport, Choice::Overview, "ForeignImportThenOverview"},
};
INSTANTIATE_TEST_SUITE_P(EveryRoad, ChosenAgain, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// --- A missing database -----------------------------------------------------------------------

// K1845 with two households, exported (its documentation counts 2 records and names the
// export), and left with "Afslut programmet" (a backup copy K1845.vd1 beside it).
class MissingDatabase : public TranscriptionFiles {
protected:
    void SetUp() override {
        startWithTwoHouseholds();
        exportPackage();
        exitProgram();
        ASSERT_TRUE(fs::exists(folder() / "K1845.vd1"));
    }
    std::string questionStart(const fs::path& path) {
        return "Databasen " + programPath(path) + " findes ikke.\rDokumentationen af K1845 siger, at der er indtastet 5 poster, " +
               "og at den er eksporteret ";
    }
    bool tabHostShown() { return isWindowVisible(program.shell().dialogs.tabHost.window); }
};

TEST_F(MissingDatabase, AnnullerLeavesTheStartPageAndMakesNoFile) {
    const fs::path database = folder() / "K1845.vdb";
    fs::remove(database);
    restart();
    for (const int button : {dlg142::IndtastningEtc, dlg142::Korrektur}) {
        program.boxes.clear();
        program.boxes.answer(BoxAnswer::Cancel);
        click(program.startPage(), button);
        const Texts texts = program.boxes.texts();
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_TRUE(startsWith(texts[0], questionStart(database))) << texts[0];
        EXPECT_NE(texts[0].find("\rJeg opretter ikke en ny, tom database i dens sted.\r\r"
                                "Ja: v\xE6lg en sikkerhedskopi, der kan genskabe den\r"
                                "Nej: udpeg den mappe, hvor K1845.vdb ligger\r"
                                "Annuller: tilbage til startsiden"),
                  std::string::npos)
            << texts[0];
        EXPECT_FALSE(fs::exists(database));
        EXPECT_TRUE(isWindowVisible(program.startPage().window));
        EXPECT_FALSE(tabHostShown());
    }
}

TEST_F(MissingDatabase, JaRestoresABackupCopyAndOpensIt) {
    const fs::path database = folder() / "K1845.vdb";
    fs::remove(database);
    restart();
    program.boxes.answer(BoxAnswer::Yes);  // the backup copies
    program.boxes.answer(BoxAnswer::Yes);  // "Skal jeg genskabe databasen fra backup: ..."
    answerNextModal([](QWidget* list) {
        clickLine(list, QStringLiteral(" 1\t"));
        clickControl(list, dlg230::OK);
    });
    openForEntry();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(pendingModalAnswers(), 0);
    const Texts texts = program.boxes.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_TRUE(startsWith(texts[0], questionStart(database))) << texts[0];
    EXPECT_EQ(texts[1], "Skal jeg genskabe databasen fra backup: " + programPath(folder() / "K1845.vd1"));
    EXPECT_EQ(program.store().cursors.at(kHouseholds).recordCount, 2);
    addHousehold("43");
    EXPECT_EQ(households(database), (Texts{"41", "42", "43"}));
}

TEST_F(MissingDatabase, NejFindsTheFileInAnotherFolderAndTheDocumentationKeepsThatFolder) {
    const fs::path moved = folder() / "flyttet";
    const fs::path empty = folder() / "tom";
    fs::create_directory(moved);
    fs::create_directory(empty);
    fs::rename(folder() / "K1845.vdb", moved / "K1845.vdb");
    std::ofstream(empty / "andet.vdb") << "another file";
    restart();
    // First a folder without the file: said so, and asked again; then the folder it was moved to.
    for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::No}) program.boxes.answer(answer);
    for (const fs::path& chosen : {empty / "andet.vdb", moved / "K1845.vdb"}) {
        const QString path = toQString(programPath(chosen));
        answerNextModal([path](QWidget* dialog) { chooseFile(dialog, path); });
    }
    openForEntry();
    ASSERT_FALSE(HasFatalFailure());
    const Texts texts = program.boxes.texts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_TRUE(startsWith(texts[0], questionStart(folder() / "K1845.vdb"))) << texts[0];
    EXPECT_EQ(texts[1], "Der er ingen K1845.vdb i " + programPath(empty) + "/ - databasen er ikke fundet");
    EXPECT_EQ(texts[2], texts[0]);
    EXPECT_EQ(program.entry().DataFolder, programPath(moved) + "/");
    EXPECT_EQ(program.store().cursors.at(kHouseholds).recordCount, 2);
    addHousehold("43");
    EXPECT_EQ(households(moved / "K1845.vdb"), (Texts{"41", "42", "43"}));
    EXPECT_FALSE(fs::exists(folder() / "K1845.vdb"));

    // The documentation keeps the folder: the next start opens the file there without a word.
    const int docPart = program.form().docGroup - program.form().dataGroupCount;
    EXPECT_EQ(storedColumn(folder() / "cenA_Projekt.vdb", docPart, kDocumentationDataFolder), Texts{programPath(moved) + "/"});
    exitProgram();
    restart();
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(moved / "K1845.vdb"));
    openForEntry();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.store().cursors.at(kHouseholds).recordCount, 3);
}

// A transcription typed into and left, never exported: its documentation may count nothing, but
// the exit's backup copy shows that the file held records.
TEST_F(TranscriptionFiles, AMissingDatabaseWhoseBackupCopiesLieInTheFolderIsNotMadeEmpty) {
    startWithTwoHouseholds();
    exitProgram();
    const fs::path database = folder() / "K1845.vdb";
    ASSERT_TRUE(fs::exists(folder() / "K1845.vd1"));
    fs::remove(database);
    restart();
    program.boxes.answer(BoxAnswer::Cancel);
    click(program.startPage(), dlg142::IndtastningEtc);
    const Texts texts = program.boxes.texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_TRUE(startsWith(texts[0], "Databasen " + programPath(database) + " findes ikke.\r")) << texts[0];
    EXPECT_NE(texts[0].find("\rDer ligger sikkerhedskopier af den i mappen.\rJeg opretter ikke en ny, tom database"),
              std::string::npos)
        << texts[0];
    EXPECT_FALSE(fs::exists(database));
}

TEST_F(MissingDatabase, ATranscriptionWithNothingTypedYetGetsItsFileWithoutAWord) {
    restart();
    program.addDocumentation("k2", "CEN-1845-Personer");
    program.boxes.clear();
    openForEntry();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(fs::exists(folder() / "K2.vdb"));
}

}  // namespace
}  // namespace vurn::test
