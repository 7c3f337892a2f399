// The first run in an empty folder, driven through the start page and its pages: a user, a
// documentation record, the parts, the transcription opened for entry; and the next start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <filesystem>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d196.h"
#include "entry/project/project_texts.h"
#include "entry/command_routines.h"
#include "entry_program.h"
#include "platform/dialog_layer.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(FirstRun, UserDocumentationPartsAndEntryMakeTheFilesAndTheNextStartFindsThem) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.boxes.texts().empty());
    const std::filesystem::path projectBase = program.startFolderPath() / "cenA_Projekt.vdb";
    EXPECT_TRUE(std::filesystem::exists(projectBase));  // the first opening created it
    for (const int id : {dlg142::IndtastningEtc, dlg142::DokumentationAfIndtastning, dlg142::Statistik,
                         dlg142::OversigtDokumentation, dlg142::OversigtBrugere, dlg142::Korrektur, dlg142::Eksport}) {
        EXPECT_FALSE(program.enabled(program.startPage(), id)) << id;
    }

    program.createUserAndDocumentation();
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_TRUE(contains(texts, "N\xE5r du v\xE6lger CEN-1845-Personer medtages CEN-1845 ogs\xE5"));
    EXPECT_EQ(program.entry().TranscriptionNumber, "K1234   ");
    EXPECT_EQ(program.entry().UserId, "AMB   ");
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::IndtastningEtc));
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::DokumentationAfIndtastning));
    EXPECT_EQ(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K1234\rRibe\r");
    EXPECT_EQ(program.entry().Doc.SourceForm.substr(0, 27), "CEN-1845 CEN-1845-Personer ");

    program.openForEntry();
    EXPECT_TRUE(std::filesystem::exists(program.startFolderPath() / "K1234.vdb"));
    EXPECT_EQ(program.entry().currentGroup, 1);
    const FormWindows& windows = program.shell().formWindows;
    EXPECT_EQ(windows.tabs.tabCount, 3);  // Hovedvinduet, CEN-1845, CEN-1845-Personer
    EXPECT_EQ(windows.tabs.GroupOfTab.at(2), 3);
    EXPECT_EQ(windows.tabs.GroupOfTab.at(3), 4);
    EXPECT_EQ(program.text(1, 3), "Ribe");         // group 1 repeats the documentation
    EXPECT_EQ(program.store().cursors.at(1).recordCount, 1);

    program.pressFrame(dlg101::Tilbage);  // "Til&bage" to the start page
    EXPECT_EQ(program.entry().currentGroup, 0);
    program.exit();

    ASSERT_TRUE(program.start());
    EXPECT_EQ(program.entry().TranscriptionNumber, "K1234   ");
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::IndtastningEtc));
    EXPECT_EQ(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K1234\rRibe\r");
    program.press(program.startPage(), dlg142::Brugerdata);
    EXPECT_EQ(program.text(program.form().userGroup, 1), "AMB");
    EXPECT_EQ(program.text(program.form().userGroup, 2), "Anna Marie Berg Holm");
}

// Once the first profile of a new folder is saved, the start page shows what the next start
// shows: no longer the first run's request for a profile, but the project base and the request
// for a documentation.
TEST(FirstRun, AfterTheFirstProfileThePageShowsWhatTheNextStartShows) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    const auto shown = [&program] {
        std::vector<std::string> page;
        for (const int id : {dlg142::StatusText, dlg142::ProjektVdb, dlg142::VRNnrVdb, dlg142::IndtastningEtc}) {
            page.push_back(program.caption(program.startPage(), id));
        }
        for (const int id : {dlg142::IndtastningEtc, dlg142::DokumentationAfIndtastning, dlg142::OversigtBrugere,
                             dlg142::OversigtDokumentation, dlg142::Korrektur, dlg142::Statistik, dlg142::Eksport}) {
            page.push_back(program.enabled(program.startPage(), id) ? "enabled" : "disabled");
        }
        return page;
    };
    program.press(program.startPage(), dlg142::Brugerdata);
    program.type(program.form().userGroup, 2, "Anna Marie Berg Holm");
    program.pressFrame(dlg101::Gem);
    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    const std::vector<std::string> afterTheProfile = shown();
    EXPECT_EQ(afterTheProfile.at(0), kFillInDocumentationStatus);
    EXPECT_EQ(afterTheProfile.at(1), programPath(program.startFolderPath() / "cenA_Projekt.vdb"));
    EXPECT_TRUE(isBlank(afterTheProfile.at(2)));

    program.exit();
    ASSERT_TRUE(program.start());
    EXPECT_EQ(shown(), afterTheProfile);
}

// The parts chooser of a first documentation, by the mouse, with the program's real message
// boxes: choosing the persons brings their households, which a box says; Enter on that box only
// acknowledges it, as a click on its OK does (the chooser came back).
TEST(FirstRun, EnterOnTheBoxThatBringsTheHouseholdsOnlyAcknowledgesIt) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    program.press(program.startPage(), dlg142::Brugerdata);
    program.type(program.form().userGroup, 2, "Anna Marie Berg Holm");
    program.pressFrame(dlg101::Gem);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    const int d = program.form().docGroup;
    program.typeAndLeave(d, 1, "k1234");
    QtPrompter realBoxes;
    Prompter* scripted = setPrompter(&realBoxes);
    int choosers = 0;
    answerNextModal([&choosers](QWidget* chooser) {
        ++choosers;
        for (QAbstractButton* part : chooser->findChildren<QAbstractButton*>()) {
            if (part->text() == QStringLiteral("CEN-1845-Personer")) QTest::mouseClick(part, Qt::LeftButton);
        }
        // its OK after this answer has returned: the box it brings is the next modal to answer
        QPushButton* ok = chooser->findChild<QPushButton*>(QStringLiteral("c1"));
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    });
    QString told;
    answerNextModal([&told](QWidget* box) {
        told = qobject_cast<QMessageBox*>(box)->text();
        // through the window system, as the keyboard sends it: pressed in the box, released
        // where the focus is by then
        QTest::keyPress(box->windowHandle(), Qt::Key_Return);
        QTimer::singleShot(0, [] {
            if (QWindow* focus = QGuiApplication::focusWindow()) QTest::keyRelease(focus, Qt::Key_Return);
        });
    });
    QWidget* choose = widgetOf(program.shell().formWindows.button.at(d).at(2));  // the census field's button
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);
    // a chooser that came back would stay open here until the modal watchdog closed it
    EXPECT_TRUE(waitUntil([] { return pendingModalAnswers() == 0 && QApplication::activeModalWidget() == nullptr; }));
    setPrompter(scripted);
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(fromQString(told), "N\xE5r du v\xE6lger CEN-1845-Personer medtages CEN-1845 ogs\xE5");
    EXPECT_EQ(program.text(d, 2), "CEN-1845 CEN-1845-Personer");
}

// The first records of a transcription, typed in this run, can be exported as soon as the start
// page is back: "Eksport" does not wait for the next start.
TEST(FirstRun, RecordsTypedInThisRunCanBeExportedFromTheStartPage) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    program.createUserAndDocumentation("k1801", "CEN-1801");
    EXPECT_FALSE(program.enabled(program.startPage(), dlg142::Eksport));
    program.openForEntry();
    program.pressFrame(dlg101::Tilbage);
    EXPECT_FALSE(program.enabled(program.startPage(), dlg142::Eksport));  // the main record alone is nothing to export

    program.openForEntry();
    program.selectTab(2);
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Maren"}, {8, "19"}});
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::Eksport));

    // A click opens the export menu.
    ASSERT_TRUE(program.runMessageLoop());
    bool menuShown = false;
    answerNextModal([&menuShown](QWidget* menu) {
        menuShown = true;
        clickControl(menu, dlg196::Afbryd);
    });
    QTest::mouseClick(dialogControl(program.startPage(), dlg142::Eksport), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(menuShown);
}

TEST(FirstRun, WithoutAParishListTheSetupStopsAtItsWarning) {
    EntryProgram program;
    std::filesystem::remove(program.programFolderPath() / "cenA_sogne.csv");
    ASSERT_TRUE(program.start());
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Jeg kan ikke finde sognelisten: cenA_sogne.csv"}));
    EXPECT_FALSE(program.store().database.isOpen);
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "cenA_Projekt.vdb"));
}

TEST(FirstRun, AProjectBaseTheCheckCannotRepairStopsTheSetup) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    // A project base whose header claims 60 parts: no check can make a project base of it.
    std::string header(512, ' ');
    for (int i = 0; i < 24; ++i) header[i] = '\0';
    header[0] = 60;
    test::writeFile(program.startFolderPath() / "cenA_Projekt.vdb", header);
    program.boxes.clear();
    PROJECTSETUP();
    ASSERT_FALSE(program.boxes.texts().empty());
    EXPECT_EQ(program.boxes.texts().back(),
              "En permanent fejl i Projektbasen kan ikke korrigeres - kald p\xE5 hj\xE6lp");
    EXPECT_FALSE(program.store().database.isOpen);
}

}  // namespace
}  // namespace vurn::test
