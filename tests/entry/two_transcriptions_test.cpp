// Two transcriptions in two folders on the shipped census edition, real files in a temporary
// start folder: K1845 in the start folder and E1845 in a folder of its own, each opened for entry
// once (group 1 written from its documentation).
//
// A deleted documentation takes its transcription out of the program's hands: the record shown
// after the deletion becomes the current transcription, or none when none is left, and the start
// page, the settings written at the exit and the next start name that one. The frame's Alt+I
// opens nothing while "&Indtastning etc." is greyed, and nothing writes into the deleted
// transcription's file. The names file of each transcription lies beside its own database file,
// whichever transcription is current when it is written. A new documentation record begun and
// dropped ("&Ny", "Af&bryd") leaves the transcription that was current the current one, and the
// data folder's picker takes an existing file's folder without offering to replace the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/shell/registry.h"
#include "core/system_path.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry/project/project_texts.h"
#include "entry_program.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr int kHouseholds = 3;  // CEN-1845
constexpr int kPlace = 5;       // "Stednavn", remembered in list 1
constexpr const char* kParts = "CEN-1845 CEN-1845-Personer";
const std::string kDeleteQuestion =
    "Hvis du sletter dokumentationen kan du miste hele indtastningen.\rVil du slette den alligevel?";

// The value a settings file keeps under `name` ("Doc_ID"), as the exit wrote it, in the
// program's cp1252 (the file holds UTF-8); the quotes that keep trailing blanks taken off.
std::string storedSetting(const std::string& name) {
    const std::string text = readFile(systemPath(settingsFilePath(registryKey("VURN_cenA"))));
    const std::string key = "\n" + name + "=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return "<none>";
    std::string value = text.substr(at + key.size(), text.find('\n', at + 1) - at - key.size());
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return fromQString(QString::fromUtf8(trimRight(value)));
}

class TwoTranscriptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1845", "CEN-1845-Personer");
        program.openForEntry();
        program.pressFrame(dlg101::Tilbage);
        fs::create_directory(otherFolder());
        program.addDocumentation("e1845", "CEN-1845-Personer", programPath(otherFolder()));
        ASSERT_EQ(number(), "E1845");
        program.openForEntry();
        program.pressFrame(dlg101::Tilbage);
        ASSERT_EQ(program.storedColumn(otherFile(), 1, 2), Texts{kParts});
        ASSERT_EQ(program.storedColumn(ownFile(), 1, 2), Texts{kParts});
        program.boxes.clear();
    }

    // The documentation page, browsed to the record of `shown` with "|<" or ">|".
    void browseTo(const std::string& shown) {
        if (!isWindowVisible(program.shell().dialogs.documentationPage.window)) {
            program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        }
        program.pressFrame(shown == "K1845" ? dlg101::First : dlg101::Last);
        ASSERT_EQ(program.text(program.form().docGroup, 1), shown);
    }
    void chooseTranscription(const std::string& shown) {
        browseTo(shown);
        program.pressFrame(dlg101::Tilbage);
        ASSERT_EQ(number(), shown);
    }
    // "Slet" on the documentation record shown, "Ja" to the question.
    void deleteShownDocumentation() {
        program.boxes.answer(BoxAnswer::Yes);
        program.pressFrame(dlg101::Slet);
        EXPECT_EQ(program.boxes.texts(), Texts{kDeleteQuestion});
        program.boxes.clear();
    }
    // Alt+I on the frame, through the program's message loop and its filters.
    void altI() {
        QWidget* frame = widgetOf(program.shell().FrameWindow);
        ASSERT_NE(frame, nullptr);
        QApplication::setActiveWindow(frame->window());
        QTest::keyClick(frame, Qt::Key_I, Qt::AltModifier);
        QApplication::processEvents();
    }
    // Alt+key on the field of the frame that has the focus, through the program's message loop
    // and its filters.
    void altOnFocus(Qt::Key key) {
        QWidget* frame = widgetOf(program.shell().FrameWindow);
        ASSERT_NE(frame, nullptr);
        QApplication::setActiveWindow(frame->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->window()));
        QWidget* focus = frame->window()->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : frame, key, Qt::AltModifier);
        QApplication::processEvents();
    }
    // "Afslut programmet" with the message loop's filter gone first (a run that ends with it
    // installed leaves the next run's modal windows unable to open).
    void exitProgram() {
        program.shell().loop.reset();
        program.exit();
    }

    std::string number() { return std::string(trimRight(program.entry().TranscriptionNumber)); }
    std::string status() { return program.caption(program.startPage(), dlg142::StatusText); }
    fs::path otherFolder() const { return program.startFolderPath() / "E1845"; }
    fs::path ownFile() const { return program.startFolderPath() / "K1845.vdb"; }
    fs::path otherFile() const { return otherFolder() / "E1845.vdb"; }
    std::string startFolder() { return program.shell().identity.StartFolder; }

    EntryProgram program;
};

// K1845 current, E1845 browsed to and deleted: K1845, shown after the deletion, is the current
// transcription on the start page, in the entry Alt+I opens, in the settings and at the next
// start; E1845's file is not touched.
TEST_F(TwoTranscriptions, AfterADeletedDocumentationTheTranscriptionShownIsCurrentEverywhere) {
    chooseTranscription("K1845");
    const std::string otherBefore = readFile(otherFile());
    browseTo("E1845");
    deleteShownDocumentation();
    EXPECT_EQ(program.text(program.form().docGroup, 1), "K1845");
    program.pressFrame(dlg101::Tilbage);

    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_EQ(number(), "K1845");
    EXPECT_EQ(program.entry().DataFolder, startFolder());
    EXPECT_EQ(status(), readyForEntryStatus("K1845"));
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(ownFile()));
    EXPECT_TRUE(program.enabled(program.startPage(), dlg142::IndtastningEtc));

    ASSERT_TRUE(program.runMessageLoop());
    altI();
    ASSERT_EQ(program.entry().currentGroup, 1);
    EXPECT_EQ(program.text(1, 1), "K1845");
    EXPECT_EQ(program.text(1, 2), kParts);
    program.pressFrame(dlg101::Tilbage);
    EXPECT_EQ(readFile(otherFile()), otherBefore);
    EXPECT_EQ(program.storedColumn(ownFile(), 1, 2), Texts{kParts});
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());

    const std::string ownFolder = startFolder();
    exitProgram();
    EXPECT_EQ(storedSetting("Doc_ID"), "K1845");
    EXPECT_EQ(storedSetting("Data_Path"), ownFolder);
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(number(), "K1845");
    EXPECT_EQ(program.entry().DataFolder, ownFolder);
    EXPECT_EQ(readFile(otherFile()), otherBefore);
}

// "&Ny" (Alt+N) on the documentation page, then "Af&bryd" and "Til&bage" (Alt+B twice): the
// transcription that was shown and current stays current, whichever record is first or last:
// the start page, Alt+I's entry and the settings name it, with its own data folder.
TEST_F(TwoTranscriptions, NyThenAfbrydKeepsTheTranscriptionShownCurrent) {
    ASSERT_TRUE(program.runMessageLoop());
    for (const std::string shown : {"E1845", "K1845"}) {
        SCOPED_TRACE(shown);
        chooseTranscription(shown);
        const fs::path file = shown == "E1845" ? otherFile() : ownFile();
        program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        ASSERT_EQ(program.text(program.form().docGroup, 1), shown);
        altOnFocus(Qt::Key_N);
        ASSERT_EQ(program.text(program.form().docGroup, 1), "");
        altOnFocus(Qt::Key_B);
        EXPECT_EQ(program.text(program.form().docGroup, 1), shown);
        EXPECT_EQ(number(), shown);
        altOnFocus(Qt::Key_B);

        ASSERT_TRUE(isWindowVisible(program.startPage().window));
        EXPECT_EQ(number(), shown);
        EXPECT_EQ(program.entry().DataFolder, programPath(file.parent_path()) + "/");
        EXPECT_EQ(status(), readyForEntryStatus(shown));
        EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(file));
        altI();
        ASSERT_EQ(program.entry().currentGroup, 1);
        EXPECT_EQ(program.text(1, 1), shown);
        program.pressFrame(dlg101::Tilbage);
        EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    }
    exitProgram();
    EXPECT_EQ(storedSetting("Doc_ID"), "K1845");
}

// "Gennemse..." of the data folder on E1845's documentation, whose file lies in that folder: the
// file dialog proposes the file, Enter takes its folder, and no question offers to replace a
// file that nothing replaces.
TEST_F(TwoTranscriptions, TheDataFolderPickerTakesAnExistingFilesFolderWithoutAQuestion) {
    ASSERT_TRUE(program.runMessageLoop());
    browseTo("E1845");
    const std::string before = readFile(otherFile());
    QString proposed;
    QString question;
    answerNextModal([&proposed, &question](QWidget* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) proposed = files->selectedFiles().value(0);
        // a question the dialog asks is taken down, answered "Nej", and the dialog left
        QPointer<QWidget> picker(dialog);
        QTimer::singleShot(200, [&question, picker] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            question = box->text();
            box->reject();
            QTimer::singleShot(0, [picker] {
                if (picker) picker->close();
            });
        });
        pressKey(dialog, Qt::Key_Return);
    });
    const int d = program.form().docGroup;
    QWidget* button = widgetOf(program.shell().formWindows.button.at(d).at(kDocumentationDataFolder));
    ASSERT_NE(button, nullptr);
    QApplication::setActiveWindow(button->window());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(question.toStdString(), "");
    EXPECT_EQ(proposed.toStdString(), otherFile().string());
    EXPECT_EQ(program.text(d, kDocumentationDataFolder), programPath(otherFolder()) + "/");
    EXPECT_EQ(readFile(otherFile()), before);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

// Both documentations deleted: no transcription is current, the status line asks for a
// documentation, "&Indtastning etc." is greyed and its Alt+I opens nothing; neither file changes,
// and the settings and the next start name no transcription either.
TEST_F(TwoTranscriptions, WithEveryDocumentationDeletedNothingOpensAndNoneIsCurrent) {
    const std::string ownBefore = readFile(ownFile());
    const std::string otherBefore = readFile(otherFile());
    browseTo("E1845");
    deleteShownDocumentation();
    EXPECT_EQ(program.text(program.form().docGroup, 1), "K1845");
    deleteShownDocumentation();
    EXPECT_EQ(program.store().cursors.at(program.form().docGroup).recordCount, 0);
    program.pressFrame(dlg101::Tilbage);

    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_EQ(number(), "");
    EXPECT_EQ(status(), kFillInDocumentationStatus);
    EXPECT_EQ(program.caption(program.startPage(), dlg142::IndtastningEtc), kEntryCaptionUnnamed);
    EXPECT_TRUE(isBlank(program.caption(program.startPage(), dlg142::VRNnrVdb)));
    for (const int id : {dlg142::IndtastningEtc, dlg142::Korrektur, dlg142::Statistik, dlg142::Eksport,
                         dlg142::OversigtDokumentation}) {
        EXPECT_FALSE(program.enabled(program.startPage(), id)) << id;
    }

    ASSERT_TRUE(program.runMessageLoop());
    altI();
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_FALSE(isWindowVisible(program.shell().dialogs.tabHost.window));
    EXPECT_EQ(readFile(ownFile()), ownBefore);
    EXPECT_EQ(readFile(otherFile()), otherBefore);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());

    exitProgram();
    EXPECT_EQ(storedSetting("Doc_ID"), "");
    ASSERT_TRUE(program.start());
    EXPECT_EQ(number(), "");
    EXPECT_EQ(status(), kFillInDocumentationStatus);
    EXPECT_FALSE(program.enabled(program.startPage(), dlg142::IndtastningEtc));
    EXPECT_EQ(readFile(ownFile()), ownBefore);
    EXPECT_EQ(readFile(otherFile()), otherBefore);
}

// What each transcription's entry remembers is written beside its own file: when another
// transcription becomes current, and at the exit, whichever transcription is current then.
// Learned after the entry was left (REMEMBER_IT stands for it), a value waits in memory.
TEST_F(TwoTranscriptions, EachTranscriptionsRememberListsLieBesideItsOwnFile) {
    const fs::path ownNames = program.startFolderPath() / "K1845.nam";
    const fs::path otherNames = otherFolder() / "E1845.nam";
    const auto remembers = [](const fs::path& names, const std::string& place) {
        return fs::exists(names) && readFile(names).find("\r\n" + place + "\r\n") != std::string::npos;
    };
    const auto typePlace = [this](const std::string& place) {
        program.selectTab(kHouseholds);
        program.pressFrame(dlg101::Ny);
        program.typeAndLeave(kHouseholds, kPlace, place);
        ASSERT_EQ(std::string(trimRight(installed<InputState>().RememberLists.at(1)[0])), place);
    };
    ASSERT_TRUE(program.runMessageLoop());

    chooseTranscription("K1845");
    program.openForEntry();
    typePlace("Kolding");
    program.pressFrame(dlg101::Tilbage);  // "Af&bryd": the new household dropped
    program.pressFrame(dlg101::Tilbage);
    // learned after the file was written: in hand when E1845 becomes current
    REMEMBER_IT(1, "Horsens");
    chooseTranscription("E1845");
    EXPECT_TRUE(remembers(ownNames, "Kolding"));
    EXPECT_TRUE(remembers(ownNames, "Horsens"));
    EXPECT_FALSE(fs::exists(otherFolder() / "K1845.nam"));

    program.openForEntry();
    EXPECT_TRUE(isBlank(installed<InputState>().RememberLists.at(1)[0]));  // E1845's own lists: none yet
    typePlace("Vejle");
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    chooseTranscription("K1845");
    // E1845's lists stay in hand until K1845's entry reads its own: learned now, they are
    // E1845's, and the exit writes them beside E1845's file while K1845 is current
    REMEMBER_IT(1, "Odense");
    exitProgram();

    for (const char* place : {"Vejle", "Odense"}) EXPECT_TRUE(remembers(otherNames, place)) << place;
    EXPECT_FALSE(remembers(otherNames, "Kolding"));
    for (const char* place : {"Kolding", "Horsens"}) EXPECT_TRUE(remembers(ownNames, place)) << place;
    for (const char* place : {"Vejle", "Odense"}) EXPECT_FALSE(remembers(ownNames, place)) << place;
    EXPECT_FALSE(fs::exists(otherFolder() / "K1845.nam"));
    EXPECT_FALSE(fs::exists(program.startFolderPath() / "E1845.nam"));
}

}  // namespace
}  // namespace vurn::test
