// The program started in-process: each edition under its own name, every dialog and callback
// wired, the settings written at a regular exit and read at the next start, damaged settings,
// start-up failures, the frame's own callback, the general help and the commands not yet there.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form_windows/field_windows.h"
#include "app/form_windows/relayout.h"
#include "app/help/help_window.h"
#include "app/shell/frame.h"
#include "app/shell/registry.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_up.h"
#include "core/installed_state.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/remark_editor.h"
#include "entry/statistics.h"
#include "entry/stop_setup.h"
#include "entry/table/linked_records_list.h"
#include "entry/table/table_view.h"
#include "entry/entry_state.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "entry/import/import_panel.h"
#include "interchange/interchange_services.h"
#include "platform/dialog_controls_table.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "print/print_options.h"
#include "print/print_services.h"
#include "print/print_state.h"
#include "store/store_state.h"
#include "support/first_drawing.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "dialogs/d156.h"
#include "dialogs/d157.h"
#include "dialogs/d164.h"

namespace vurn {
namespace {

using test::answerNextModal;
using test::clickControl;
using test::ScriptedPrompter;
using test::TempFolder;

// The build passes the folder as a macro that must be a string literal. The paths are joined with
// a slash in installEdition, so the value needs none at its end.
const std::string kDataDir = VURN_DATA_DIR;

// Presses a button of a dialog as its own click does. Until the relayout fits the start page to
// the frame, some of its buttons lie below the frame's lower edge, where a mouse cannot reach.
void pressButton(const DialogRecord& dialog, int controlId) {
    // The cast gives null both for a control that does not exist and for one that is no button.
    // The ASSERT then leaves only this helper: the failure is recorded, but the calling test goes
    // on with its next line.
    auto* button = qobject_cast<QAbstractButton*>(dialogControl(dialog, controlId));
    ASSERT_NE(button, nullptr) << controlId;
    button->click();
}

// The file's first line names the program the definition belongs to.
std::string renamedDefinition(const std::string& bytes, const std::string& from, const std::string& to) {
    // Only the length of the old name counts, its text is not compared: from "VURN_reg" to
    // "VURN_regA" the first 8 bytes are cut and 9 put in their place. A definition shorter than
    // the old name makes substr throw.
    return to + bytes.substr(from.size());
}

// An installation of one edition: a program folder with the edition's definition and help files
// beside the program, an empty start folder that is the current folder, and a folder of its own
// for the settings.
class ShellTest : public ::testing::Test {
protected:
    // The body runs after all members are initialised, so the settings folder exists by now. The
    // variable has to be set before a ProgramRun starts, or the run would look for its settings in
    // the home of whoever runs the tests.
    ShellTest() {
        // The value is copied into a string because the pointer from getenv need not outlive the
        // setenv below. A variable that was not set is kept as an empty string, which the XDG
        // rules treat like an unset one when the destructor puts it back.
        configHomeBefore_ = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", configFolder.path().c_str(), 1);
    }
    ~ShellTest() override {
        // A run that a test left open ends here, while the environment still names the test's own
        // settings folder. The reset must stay before the setenv.
        run.reset();
        setenv("XDG_CONFIG_HOME", configHomeBefore_.c_str(), 1);
    }

    // Two shipped sets serve all five edition names. VURN_cenB gets the cenA definition with its
    // first line renamed, the cenA help under the name VURN_cenBhlp.csv and the parish list as
    // cenB_sogne.csv. The start must find these names, which are derived from the program's own
    // name.
    void installEdition(const std::string& name) {
        // Searching backwards from position 0 can match only at the very beginning, so this asks
        // whether the name starts with "VURN_reg". The same idiom checks the beginnings of log
        // texts and message boxes further down.
        const bool reg = name.rfind("VURN_reg", 0) == 0;
        const std::string shipped = reg ? "VURN_reg" : "VURN_cenA";
        test::writeFile(programFolder / (name + "def.csv"),
                        renamedDefinition(test::readFile(kDataDir + "/" + shipped + "def.csv"), shipped, name));
        test::writeFile(programFolder / (name + "hlp.csv"), test::readFile(kDataDir + "/" + shipped + "hlp.csv"));
        // The part after the underscore: "VURN_regA" gives "regA" and so the file
        // "regA_sogne.csv".
        const std::string edition = name.substr(name.find('_') + 1);
        test::writeFile(programFolder / (edition + "_sogne.csv"), test::readFile(kDataDir + "/cenA_sogne.csv"));
    }

    // Makes a run for the program path of an edition that installEdition has laid out, and does
    // the whole start in one go. The new run is constructed before the assignment destroys an old
    // one, so an earlier run must have been shut down first. Start-up failure texts land in
    // failureBoxes, which outlives the run.
    bool start(const std::string& name) {
        run = std::make_unique<ProgramRun>(StartRequest{
            test::programPath(programFolder / name), 1, [this](const std::string& text) { failureBoxes.push_back(text); }});
        return run->start();
    }

    // The program's own start: VURN_cenA to its shown start page, the rest left to the loop.
    bool showStartPage() {
        installEdition("VURN_cenA");
        run = std::make_unique<ProgramRun>(StartRequest{
            test::programPath(programFolder / "VURN_cenA"), 1, [this](const std::string& text) { failureBoxes.push_back(text); }});
        return run->showStartPage();
    }

    // "Afslut programmet" on the start page, then the end of the run.
    void exitAndShutDown() {
        clickControl(dialogWidget(shell().dialogs.startPage), dlg142::AfslutProgrammet);
        run->shutDown();
        run.reset();
    }

    // Looked up anew on each call, so after a second start in the same test it gives the state of
    // the new run and not of the old one.
    ShellState& shell() { return installed<ShellState>(); }
    // The start folder as the program spells it, and the edition's settings file on disk.
    std::string start() const { return test::programPath(startFolder.path()) + "/"; }
    // The program puts its settings in a PEXA folder below the one XDG_CONFIG_HOME names. That
    // folder does not exist at the start of a test, so tests that prepare settings create it
    // themselves.
    std::filesystem::path settingsFile(const std::string& name) const {
        return configFolder / "PEXA" / (name + ".ini");
    }
    std::filesystem::path logFile(const std::string& name) const { return startFolder / (name + ".log"); }

    TempFolder programFolder;
    TempFolder startFolder;
    TempFolder configFolder;
    // Must be declared after startFolder, whose path it takes. Members are destroyed in reverse
    // order, so the working folder is given up before the folder itself goes.
    test::WorkingFolder startedIn{startFolder.path()};
    ScriptedPrompter boxes;
    std::vector<std::string> failureBoxes;
    // Declared after the folders, the boxes and the failure list, so that on destruction it goes
    // before the things its callbacks write to.
    std::unique_ptr<ProgramRun> run;

private:
    std::string configHomeBefore_;
};

// What the program should derive from its own name. The texts have fixed widths, and the blanks
// count in the comparison: six characters for the edition code ("reg_  "), two for the digits ("A
// ", or two blanks for the plain register edition).
struct EditionCase {
    const char* name;
    const char* editionCode;
    bool census;
    bool reg;
    const char* digits;
};

TEST_F(ShellTest, EachEditionStartsUnderItsOwnNameWithItsOwnFiles) {
    const EditionCase cases[] = {
        {"VURN_cenA", "cenA_ ", true, false, "A "}, {"VURN_cenB", "cenB_ ", true, false, "B "},
        {"VURN_reg", "reg_  ", false, true, "  "},  {"VURN_regA", "regA_ ", false, true, "A "},
        {"VURN_regB", "regB_ ", false, true, "B "},
    };
    // All editions are installed side by side in one program folder and share the start and
    // settings folders. Each one must therefore use only files with its own name, and each is shut
    // down completely before the next starts.
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        installEdition(c.name);
        ASSERT_TRUE(start(c.name));
        EXPECT_TRUE(boxes.texts().empty());
        const ProgramIdentity& identity = shell().identity;
        EXPECT_EQ(identity.ProgramName, c.name);
        EXPECT_EQ(identity.EditionCode, c.editionCode);
        EXPECT_EQ(identity.IsCensusEdition, c.census);
        EXPECT_EQ(identity.IsRegisterEdition, c.reg);
        EXPECT_EQ(identity.EditionDigits, c.digits);
        EXPECT_EQ(identity.StartFolder, start());
        EXPECT_EQ(identity.LogPath, start() + c.name + ".log");
        EXPECT_EQ(identity.DefinitionPath, test::programPath(programFolder / (std::string(c.name) + "def.csv")));
        EXPECT_EQ(shell().help.HelpPath, test::programPath(programFolder / (std::string(c.name) + "hlp.csv")));
        EXPECT_EQ(test::readFile(logFile(c.name)).rfind(std::string(c.name) + " - logfil ", 0), 0u);
        EXPECT_EQ(settingsFilePath(registryKey(c.name)), test::programPath(settingsFile(c.name)));
        const std::string caption = fromQString(dialogWidget(shell().dialogs.frame)->windowTitle());
        // The title comes from the definition, padded and therefore trimmed. The version text is
        // spelled out here, so a change of it in the program has to be made here too.
        EXPECT_EQ(caption, std::string(trim(shell().definition.DefinitionTitle)) +
                               " - Version: 3.12 - 3. oktober 2013");
        EXPECT_TRUE(isWindowVisible(shell().dialogs.startPage.window));
        exitAndShutDown();
        // Checked after the exit, since it is the exit that writes the file.
        EXPECT_TRUE(std::filesystem::exists(settingsFile(c.name)));
    }
}

TEST_F(ShellTest, EveryDialogHasItsWindowAndItsHiddenControlsAreHidden) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    const ShellDialogs& d = shell().dialogs;
    EXPECT_TRUE(isWindowVisible(d.frame.window));
    // These live inside the frame as its direct children. The start page is the one among them not
    // required to be hidden, and its visibility is left out of this loop.
    for (const DialogRecord* inFrame : {&d.tableView, &d.columnChooser, &d.userPage, &d.rememberPopup,
                                        &d.documentationPage, &d.importPanel, &d.tabHost, &d.startPage}) {
        ASSERT_NE(inFrame->window, kNoWindow) << inFrame->templateId;
        EXPECT_EQ(widgetOf(inFrame->window)->parentWidget(), widgetOf(d.frame.window)) << inFrame->templateId;
        if (inFrame != &d.startPage) {
            EXPECT_FALSE(isWindowVisible(inFrame->window)) << inFrame->templateId;
        }
    }
    // These two are windows of their own beside the frame. They exist from the start but stay
    // hidden until they are needed.
    for (const DialogRecord* own : {&d.remarkEditor, &d.imageStrip}) {
        ASSERT_NE(own->window, kNoWindow);
        EXPECT_TRUE(widgetOf(own->window)->isWindow());
        EXPECT_FALSE(isWindowVisible(own->window));
    }
    EXPECT_EQ(d.help.window, kNoWindow);  // modal: a window only while it runs
    // Keyed by the address of the record. The help dialog is in the list although it has no window
    // handle at this point: its controls are already made when it is loaded, so their hiding can
    // be checked without opening it.
    const std::map<const DialogRecord*, std::vector<int>> hidden = {
        {&d.frame,
         {dlg101::F, dlg101::D, dlg101::V, dlg101::T, dlg101::E, dlg101::I, dlg101::O, dlg101::P, dlg101::R, dlg101::U,
          dlg101::Cancel, dlg101::Setup, dlg101::HelpContents}},
        {&d.startPage, {dlg142::VisHjaelpIBobler}},
        {&d.help, {2}},
        {&d.partsChoice, {2}},
        {&d.imageStrip, {2}},
        {&d.documentationPage, {dlg164::OutputDok}},
    };
    for (const auto& [dialog, controls] : hidden) {
        for (int control : controls) {
            ASSERT_NE(dialogControl(*dialog, control), nullptr) << dialog->templateId << "/" << control;
            // isHidden tells whether the control itself was hidden, and not whether it can be seen
            // just now. isVisible would be false for each control of a dialog that is not open and
            // would prove nothing here.
            EXPECT_TRUE(dialogControl(*dialog, control)->isHidden()) << dialog->templateId << "/" << control;
        }
    }
}

TEST_F(ShellTest, EveryWindowOfTheProgramShowsItsIcon) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    const ShellDialogs& d = shell().dialogs;
    const QIcon icon = widgetOf(d.frame.window)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().front(), QSize(64, 64));
    for (const DialogRecord* window : {&d.imageStrip, &d.remarkEditor}) {
        // Copies of one QIcon share their cache key, so equal keys show that the windows carry the
        // very same icon and not just one of the same size.
        EXPECT_EQ(widgetOf(window->window)->windowIcon().cacheKey(), icon.cacheKey()) << window->templateId;
    }
}

TEST_F(ShellTest, TheEntryFormIsBuiltIntoItsPagesAndTheStartPageFillsTheFrame) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    const FormDefinition& def = shell().definition;
    const FormWindows& windows = shell().formWindows;
    // Groups count from 1 and their pages use consecutive templates: group 1 is template 102,
    // group 2 is 103. The at() calls throw if the form has fewer pages than the definition has
    // groups.
    for (int g = 1; g <= def.dataGroupCount; ++g) EXPECT_EQ(windows.groupPages.at(g).templateId, 101 + g);
    ASSERT_NE(windows.input.at(2).at(6), kNoWindow);
    // window() climbs to the top-level window, so this holds however deep the field lies in the
    // frame. The documentation field below is checked more strictly, for its direct parent.
    EXPECT_EQ(widgetOf(windows.input.at(def.userGroup).at(1))->window(), dialogWidget(shell().dialogs.frame));
    EXPECT_EQ(widgetOf(windows.input.at(def.docGroup).at(1))->parentWidget(),
              dialogWidget(shell().dialogs.documentationPage));
    const QWidget* frame = dialogWidget(shell().dialogs.frame);
    const QWidget* startPage = dialogWidget(shell().dialogs.startPage);
    EXPECT_EQ(startPage->geometry(), QRect(0, 0, frame->width(), frame->height()));
    // The first start has no stored placement: the frame gives the start page the room of its
    // template (710 x 556); at the smallest frame (450 high) its rows of buttons crowd together.
    EXPECT_GE(frame->width(), 710);
    EXPECT_GE(frame->height(), 556);
    // No group is current: the frame's bottom row is hidden, so nothing lies over the start page.
    for (const int id : {dlg101::Post, dlg101::RecordNumber, dlg101::First, dlg101::Ny, dlg101::Gem, dlg101::Tilbage,
                         dlg101::StatusLetter}) {
        EXPECT_TRUE(dialogControl(shell().dialogs.frame, id)->isHidden()) << id;
    }
    // A visible widget gets its resize event at once, so the timer must be armed when resize
    // returns. It is killed again below, before it can fire into the end of the test.
    dialogWidget(shell().dialogs.frame)->resize(frame->width() + 40, frame->height());
    EXPECT_TRUE(isTimerArmed(TimerSlot::Relayout));
    killTimer(TimerSlot::Relayout);
}

// What the start builds after the start page is shown: the import page and the windows hidden at
// the start, and the dialogs that only a command opens.
std::vector<const DialogRecord*> builtAfterTheFirstDrawing(const ShellDialogs& d) {
    // The pointers lead into the given ShellDialogs and last only as long as the run. Frame, start
    // page, user page, documentation page and tab host are left out. A dialog that moves from one
    // half of the start to the other has to be moved in or out of this list as well.
    return {&d.importPanel,   &d.tableView,     &d.columnChooser, &d.rememberPopup, &d.remarkEditor,  &d.imageStrip,
            &d.transcriber,   &d.importRules,   &d.windowFontSize, &d.about,        &d.listChoice,
            &d.smallList,     &d.logViewer,     &d.linkedRecords, &d.selectionList, &d.backupChoice,
            &d.partsChoice,   &d.stopSetup,     &d.help,          &d.exportChoices, &d.query,
            &d.printOptions,  &d.printSetup,    &d.search,        &d.searchReplace};
}

bool allBuilt(const std::vector<const DialogRecord*>& dialogs) {
    for (const DialogRecord* dialog : dialogs) {
        // One missing dialog is enough for false. A false result at the first drawing therefore
        // says that the building was not complete by then, while the tests check the single
        // dialogs where they need to know that none or each of them exists.
        if (dialogWidget(*dialog) == nullptr) return false;
    }
    return true;
}

TEST_F(ShellTest, TheStartPageIsDrawnFirstAndTheLoopBuildsTheOtherDialogsRightAfter) {
    ASSERT_TRUE(showStartPage());
    const ShellDialogs& d = shell().dialogs;
    EXPECT_FALSE(run->started());
    for (const DialogRecord* dialog : builtAfterTheFirstDrawing(d)) EXPECT_EQ(dialogWidget(*dialog), nullptr) << dialog->templateId;
    EXPECT_TRUE(isWindowVisible(d.frame.window));
    EXPECT_TRUE(isWindowVisible(d.startPage.window));

    // Begins as true, the value that fails the check below, so a callback that never runs cannot
    // pass for a drawing that came early enough.
    bool builtWhenDrawn = true;
    test::FirstDrawing drawing(dialogWidget(d.frame), [&] { builtWhenDrawn = allBuilt(builtAfterTheFirstDrawing(d)); });
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Leaves the loop once the start is complete, or after five seconds at the latest. In the
        // second case started() is still false and the ASSERT after the loop reports it, where
        // otherwise the test would hang.
        if (!run->started() && waited.elapsed() < 5000) return;
        poll.stop();
        pressButton(d.startPage, dlg142::AfslutProgrammet);
    });
    poll.start(5);
    EXPECT_EQ(run->messageLoop(), 0);
    EXPECT_TRUE(drawing.drawn());
    EXPECT_FALSE(builtWhenDrawn);
    ASSERT_TRUE(run->started());
    // what the last step sets up besides the dialogs themselves
    for (const DialogRecord* dialog : builtAfterTheFirstDrawing(d)) EXPECT_NE(dialogWidget(*dialog), nullptr) << dialog->templateId;
    // A built dialog is not yet a wired one: this takes the log viewer's print button as a sample
    // of the callbacks, and the margin spin below as a sample of the values the last step sets.
    EXPECT_NE(registeredCallback(d.logViewer, dlg157::PrintLogfilen, kMainEvent), nullptr);
    int largest = -1;
    int left = -1;
    ASSERT_TRUE(DLGGETNUMBER(shell().dialogs.printSetup, dlg156::LeftMarginSpin, largest, RANGEMAX));
    ASSERT_TRUE(DLGGETNUMBER(shell().dialogs.printSetup, dlg156::LeftMarginSpin, left));
    // The spins count in tenths, so a margin of 2.5 stands at 25; marginSpin makes the same
    // conversion for the limit and for the current left margin.
    EXPECT_EQ(largest, marginSpin(kLargestMargin));
    EXPECT_EQ(left, marginSpin(installed<PrintState>().Margins[0]));
    EXPECT_TRUE(failureBoxes.empty());
    run->shutDown();
}

// The frame's pages and hidden windows from the bottom up, by their templates.
std::vector<int> stackingInTheFrame(const ShellDialogs& d) {
    std::vector<int> order;
    // Qt keeps the child widgets of a parent in stacking order, the lowest first. Children that
    // are none of the pages, such as the frame's own buttons, match no record and are passed over,
    // and a page not yet built has no widget that could match.
    for (const QObject* child : dialogWidget(d.frame)->children()) {
        for (const DialogRecord* page : {&d.tableView, &d.startPage, &d.columnChooser, &d.userPage, &d.rememberPopup,
                                         &d.documentationPage, &d.importPanel, &d.tabHost}) {
            if (dialogWidget(*page) == child) order.push_back(page->templateId);
        }
    }
    return order;
}

// Takes pictures of the start page and the frame after the first half of a start, finishes that
// run, and compares them with those of a second run started in one go. The images must agree in
// every pixel, so a control that is moved, hidden or relabelled by the late steps makes the test
// fail.
TEST_F(ShellTest, TheStartPageShownFirstIsThePageOfAWholeStart) {
    ASSERT_TRUE(showStartPage());
    const QImage shownFirst = dialogWidget(shell().dialogs.startPage)->grab().toImage();
    const QImage frameFirst = dialogWidget(shell().dialogs.frame)->grab().toImage();
    ASSERT_TRUE(run->finishStart());
    // the windows built after the drawing lie among the pages where the frame's relayouts and
    // commands expect them: the table view lowest, the tab host on top
    EXPECT_EQ(stackingInTheFrame(shell().dialogs), (std::vector<int>{139, 142, 140, 163, 229, 164, 160, 141}));
    run->shutDown();
    // showStartPage has already installed the edition, so the second run finds its files in place.
    ASSERT_TRUE(start("VURN_cenA"));
    EXPECT_EQ(dialogWidget(shell().dialogs.startPage)->grab().toImage(), shownFirst);
    EXPECT_EQ(dialogWidget(shell().dialogs.frame)->grab().toImage(), frameFirst);
}

// A user who clicks or types at once: the input has the rest of the start run first, and then
// does what it does after a whole start ("Vis logfilen" lists the log in its viewer).
TEST_F(ShellTest, InputBeforeTheRestOfTheStartFindsTheDialogItOpens) {
    // Both inputs press the same button, once by mouse and once by keyboard, since the two reach
    // the program as different events. Each goes through a fresh run of its own.
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> inputs = {
        {"a mouse click", [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }},
        {"the space key", [](QWidget* button) { QTest::keyClick(button, Qt::Key_Space); }},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(showStartPage());
        const ShellDialogs& d = shell().dialogs;
        ASSERT_EQ(dialogWidget(d.logViewer), nullptr);
        // Stays at -1 if the viewer never opens, so the check for more than 0 lines fails in that
        // case too.
        int lines = -1;
        // Must be set up before the input is sent: the viewer is modal and runs a loop of its own
        // inside the button's click. Without the Escape the call of input(button) would not
        // return.
        answerNextModal([&](QWidget* viewer) {
            lines = qobject_cast<QListWidget*>(dialogControl(d.logViewer, dlg157::Lines))->count();
            QTest::keyClick(viewer, Qt::Key_Escape);
        });
        QWidget* button = dialogControl(d.startPage, dlg142::VisLogfilen);
        ASSERT_NE(button, nullptr);
        button->setFocus();
        input(button);
        EXPECT_EQ(test::pendingModalAnswers(), 0);
        EXPECT_GT(lines, 0);
        // No message loop of the program has run in this test, so it must have been the input
        // itself that completed the start.
        EXPECT_TRUE(run->started());
        run->shutDown();
        run.reset();
    }
}

// The frame closed before the rest of the start ran (the window manager's close, which is no
// input of the program's): the exit's road as after a whole start, and nothing of the rest runs.
TEST_F(ShellTest, ClosingTheFrameBeforeTheRestOfTheStartTakesTheExitsRoad) {
    ASSERT_TRUE(showStartPage());
    std::vector<std::string> backups;
    // Puts a recorder in place of the backup routine, so the test sees with which folder and
    // transcription number the exit asks for a backup and no backup is made.
    shell().seams.BACKUP = [&backups](const std::string& folder, const std::string& number) {
        backups.push_back(folder + "|" + number);
    };
    installed<EntryState>().TranscriptionNumber = "00000042";
    // List 3, first entry. The entry is padded to 60 characters as the lists hold it, and the log
    // is expected to show it without the blanks.
    installed<InputState>().RememberLists.at(3)[0] = fixedWidth("Ribe", 60);
    dialogWidget(shell().dialogs.frame)->close();
    EXPECT_EQ(shell().dialogs.frame.window, kNoWindow);  // DESTROY ran
    // The frame is already gone when the loop is entered. It has to return at once with 0, and
    // without doing the rest of the start on the way.
    EXPECT_EQ(run->messageLoop(), 0);
    EXPECT_FALSE(run->started());
    run->shutDown();
    run.reset();
    // The whole list is compared, so the backup must be asked for exactly once, though the run has
    // both the closing of the frame and shutDown behind it.
    EXPECT_EQ(backups, std::vector<std::string>{start() + "|00000042"});
    EXPECT_TRUE(std::filesystem::exists(settingsFile("VURN_cenA")));
    EXPECT_NE(test::readFile(logFile("VURN_cenA")).find("\r\nHuskeliste nr.  3\r\nRibe\r\n"), std::string::npos);
    EXPECT_TRUE(failureBoxes.empty());
}

// The census edition with a place label of the 1801 census group that has the alternatives of
// four forms: what the documentation's form description chooses shows on that group's page.
constexpr int kPlaceGroup = 2;
constexpr int kPlaceField = 3;
// Changes the installed definition, not the shipped one. Must be called after installEdition and
// before the run is made, which reads the file.
void givePlaceLabelAlternatives(const std::filesystem::path& definition) {
    std::string bytes = test::readFile(definition);
    // The leading line break ties the search to the beginning of a line, and the closing semicolon
    // to a label with no alternatives. If the shipped definition no longer has this line, the
    // ASSERT says so and the labels are not compared against an unchanged file.
    const std::string plain = "\nCEN-1801;3;Sted;";
    const std::size_t at = bytes.find(plain);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, plain.size(), "\nCEN-1801;3;Sted|Gade|Sogn|By;");
    test::writeFile(definition, bytes);
}

// What reading a documentation record sets before its form type is applied.
void readDocumentationOfForm(const std::string& description) {
    EntryState& entry = installed<EntryState>();
    entry.Doc.SourceForm = fixedWidth(description, 200);
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // unsplit, the b of "bstad" would be read as part of the character code.
    entry.SkemaWord = fixedWidth("Land K\xF8" "bstad", 40);
    applyFormType(storeState());
}

// The place labels of a data group and of the import page.
std::vector<std::string> placeLabels(const ShellState& shell) {
    const FormWindows& windows = shell.formWindows;
    return {windowText(windows.label.at(kPlaceGroup).at(kPlaceField)),
            windowText(windows.label.at(shell.definition.importDocGroup).at(kPlaceField))};
}

// The data groups' pages and the import page's fields are built after the start page is drawn;
// a documentation read before (the start reads the last one) has chosen its form's labels
// meanwhile: the pages, when built, show them, as after a whole start, and the rest of the form
// type was applied once.
TEST_F(ShellTest, TheDataPagesBuiltAfterTheFirstDrawingShowTheLabelsTheDocumentationChose) {
    // Each case runs the program twice with the same altered definition. A start in one go
    // supplies the reference labels, then a run stopped after the start page reads the same
    // documentation before the data pages exist. Of the four alternatives the cases expect the
    // first, the second and the fourth.
    struct FormCase {
        const char* form;
        const char* description;
        const char* label;
    };
    const FormCase cases[] = {
        {"a church register of a country parish", "KIR-1850 Land", "Sted"},
        {"a census of a market town", "CEN-1880 K\xF8" "bstad", "Gade"},
        {"a census of a market town in the older form", "CEN-1801 K\xF8" "bstad", "By"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.form);
        installEdition("VURN_cenA");
        givePlaceLabelAlternatives(programFolder / "VURN_cenAdef.csv");
        ASSERT_TRUE(start("VURN_cenA"));
        readDocumentationOfForm(c.description);
        // Copied as texts now, since the label windows go with the run that is shut down next.
        const std::vector<std::string> wholeStartLabels = placeLabels(shell());
        run->shutDown();
        run.reset();

        // Puts the shipped definition back first. In the altered one "Sted" is followed by a bar
        // and no longer by the semicolon, so changing it a second time would not find its line.
        installEdition("VURN_cenA");
        givePlaceLabelAlternatives(programFolder / "VURN_cenAdef.csv");
        // Made by hand because showStartPage of the fixture would install the edition again and
        // overwrite the altered definition.
        run = std::make_unique<ProgramRun>(StartRequest{
            test::programPath(programFolder / "VURN_cenA"), 1, [this](const std::string& text) { failureBoxes.push_back(text); }});
        ASSERT_TRUE(run->showStartPage());
        const FormWindows& windows = shell().formWindows;
        EXPECT_EQ(windows.label.at(kPlaceGroup).at(kPlaceField), kNoWindow);  // not built yet
        EXPECT_EQ(windows.label.at(shell().definition.importDocGroup).at(kPlaceField), kNoWindow);
        // The documentation's own fields already exist at this point, which is why a documentation
        // record can be read before the data pages are built.
        EXPECT_NE(windows.input.at(shell().definition.docGroup).at(1), kNoWindow);
        readDocumentationOfForm(c.description);
        // Remembered as the first application of the form type left it. The late building of the
        // pages may only bring the labels up to date; a different value afterwards would show that
        // it changed the record as well.
        const std::string bookKind = installed<EntryState>().Doc.BookKind;

        std::vector<std::string> labelsWhenStarted;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!run->started()) return;
            poll.stop();
            // Read before the exit button is pressed, because the label windows do not outlast the
            // exit.
            labelsWhenStarted = placeLabels(shell());
            pressButton(shell().dialogs.startPage, dlg142::AfslutProgrammet);
        });
        poll.start(5);
        // Bounds the wait: if the start is never completed, the loop ends with 2, and the
        // comparison with 0 below fails.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });
        EXPECT_EQ(run->messageLoop(), 0);
        ASSERT_EQ(labelsWhenStarted.size(), 2u);
        EXPECT_EQ(labelsWhenStarted[0], c.label);
        EXPECT_EQ(labelsWhenStarted, wholeStartLabels);
        EXPECT_EQ(installed<EntryState>().Doc.BookKind, bookKind);
        EXPECT_TRUE(failureBoxes.empty());
        run->shutDown();
        run.reset();
    }
}

// A key typed before the rest of the start finds the data groups' fields built, with their
// values' room and their kinds, as after a whole start.
TEST_F(ShellTest, AKeyTypedAtOnceFindsTheDataPagesBuilt) {
    ASSERT_TRUE(showStartPage());
    const FormWindows& windows = shell().formWindows;
    const FormDefinition& def = shell().definition;
    ASSERT_EQ(windows.input.at(2).at(6), kNoWindow);
    // A copy, to compare with after the start. The kinds are already known before the fields are
    // built, and the building must not change them.
    const std::string kinds = windows.buttonKind.at(2);
    // Shift alone types nothing and presses no button, so whatever exists afterwards was built
    // because an input arrived and not because of what the input does.
    QTest::keyClick(dialogWidget(shell().dialogs.startPage), Qt::Key_Shift);
    EXPECT_TRUE(run->started());
    for (int g = 1; g <= def.dataGroupCount; ++g) EXPECT_NE(windows.input.at(g).at(1), kNoWindow) << g;
    EXPECT_EQ(widgetOf(windows.input.at(2).at(6))->parentWidget(), dialogWidget(windows.groupPages.at(2)));
    EXPECT_EQ(windows.buttonKind.at(2), kinds);
    const QWidget* importField = widgetOf(windows.input.at(def.importDocGroup).at(1));
    ASSERT_NE(importField, nullptr);
    // The import page's fields lie in a scroll area, some levels below the page, so the test asks
    // for an ancestor here and not for the direct parent as with the data group above.
    EXPECT_TRUE(dialogWidget(shell().dialogs.importPanel)->isAncestorOf(importField));
    run->shutDown();
}

// A relayout that comes before the rest of the start (its timer, on a slow machine) builds the
// whole form; the rest of the start then builds nothing twice.
TEST_F(ShellTest, ARelayoutBeforeTheRestOfTheStartBuildsTheDataPagesOnce) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    // Fields built twice would leave additional children on their page even if the form's table
    // named only the latest ones. The counts come from shell() on each call, so the same function
    // serves both runs.
    const auto childCount = [this] {
        return std::vector<qsizetype>{
            dialogWidget(shell().formWindows.groupPages.at(2))->children().size(),
            importFieldsArea(dialogWidget(shell().dialogs.importPanel))->widget()->children().size()};
    };
    const auto wholeStartChildren = childCount();
    run->shutDown();
    run.reset();

    ASSERT_TRUE(showStartPage());
    QWidget* frame = dialogWidget(shell().dialogs.frame);
    frame->resize(frame->width() + 40, frame->height() + 30);
    // Calls the timer's routine directly, which puts the relayout before the rest of the start
    // without waiting for the timer.
    RESIZE_TIMER(shell().formHost);
    // The handle of one field as the relayout made it. The same handle after finishStart shows
    // that the field was kept and not replaced.
    const WindowHandle name = shell().formWindows.input.at(2).at(6);
    ASSERT_NE(name, kNoWindow);
    // The relayout builds the form's fields but not the table view. That one comes with
    // finishStart and must take the frame's new size, not the one the frame had at the start.
    ASSERT_EQ(dialogWidget(shell().dialogs.tableView), nullptr);
    ASSERT_TRUE(run->finishStart());
    EXPECT_EQ(shell().formWindows.input.at(2).at(6), name);
    EXPECT_EQ(childCount(), wholeStartChildren);
    // the table view, built after the relayout, is laid out for the frame's size as it is then
    EXPECT_EQ(dialogWidget(shell().dialogs.tableView)->geometry(), QRect(0, 0, frame->width(), frame->height()));
    // The list begins 40 below the upper edge and leaves 4 at the right and 32 at the bottom. In a
    // frame of 750 by 586 it is 746 wide and 514 high.
    EXPECT_EQ(dialogControl(shell().dialogs.tableView, dlg139::TableList)->geometry(),
              QRect(0, 40, frame->width() - 4, frame->height() - 72));
    // ... and so is the import page, built after it, with its fields
    EXPECT_EQ(dialogWidget(shell().dialogs.importPanel)->geometry(), QRect(0, 0, frame->width(), frame->height()));
    EXPECT_EQ(importFieldsArea(dialogWidget(shell().dialogs.importPanel))->width(), frame->width());
    // The resize above may have armed the relayout timer, which must not fire once the run is
    // being taken down.
    killAllTimers();
    run->shutDown();
}

int eventKindNamed(const std::string& name) {
    static const std::map<std::string, int> kinds = {{"main", kMainEvent},  {"INIT", INIT},
                                                      {"CHANGE", CHANGE},    {"SELCHANGE", SELCHANGE},
                                                      {"DBLCLICK", DBLCLICK}, {"UPDATE", UPDATE},
                                                      {"SIZECHANGE", SIZECHANGE}};
    // Throws for a name that is not in the map, so a new kind of event in the callbacks table
    // makes the test fail until it is entered here.
    return kinds.at(name);
}

// Compares the running program with two tables, the templates and the callbacks. The maps below
// turn their numbers and names into this run's records and routines, so a new dialog or routine in
// the tables has to be entered here too.
TEST_F(ShellTest, EveryCallbackOfEveryDialogIsRegistered) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    ShellDialogs& d = shell().dialogs;
    const std::map<int, DialogRecord*> dialogs = {
        {101, &d.frame},          {132, &d.listChoice},     {134, &d.help},          {138, &d.remarkEditor},
        {139, &d.tableView},      {140, &d.columnChooser},  {141, &d.tabHost},       {142, &d.startPage},
        {144, &d.linkedRecords},  {145, &d.smallList},      {156, &d.printSetup},    {157, &d.logViewer},
        {160, &d.importPanel},    {162, &d.about},          {163, &d.userPage},      {164, &d.documentationPage},
        {186, &d.importRules},    {192, &d.printOptions},   {196, &d.exportChoices}, {197, &d.windowFontSize},
        {203, &d.transcriber},    {204, &d.query},          {223, &d.selectionList}, {228, &d.stopSetup},
        {229, &d.rememberPopup},  {230, &d.backupChoice},   {231, &d.partsChoice},   {232, &d.imageStrip},
        {233, &d.search},         {234, &d.searchReplace},
    };
    // The two backup routines are reached through the seams, so the expected pointers are taken
    // from the running state, after the start has filled them in.
    const std::map<std::string, DialogCallback> routines = {
        {"VURN_SETUP", VURN_SETUP},       {"VURN_APPLY", VURN_APPLY},         {"STATISTICS", STATISTICS},
        {"VURN_SUB", VURN_SUB},           {"AO_STRIP_SUB", AO_STRIP_SUB},     {"VURN_TABLE", VURN_TABLE},
        {"FDVI_BUTTONS", FDVI_BUTTONS},   {"IMPORT_SETUP", IMPORT_SETUP},     {"RULE_SETUP", RULE_SETUP},
        {"VURN_TABSETUP", VURN_TABSETUP}, {"CHANGETAB", CHANGETAB},           {"EDITOR_SUB", EDITOR_SUB},
        {"VURN_LISTINIT", VURN_LISTINIT}, {"VURN_SELECT", VURN_SELECT},       {"INIT_SUBLIST", INIT_SUBLIST},
        {"INIT_TABLE", INIT_TABLE},       {"SHOW_TABLE", SHOW_TABLE},         {"SHOW_SETUP", SHOW_SETUP},
        {"VURN_MATCH", VURN_MATCH},       {"SELECT_PARTS", SELECT_PARTS},     {"STOP_SETUP", STOP_SETUP},
        {"HELP_INIT", HELP_INIT},         {"VURN_PRINT", VURN_PRINT},         {"SETUPFONT_MM", SETUPFONT_MM},
        {"SEARCH", SEARCH},               {"VURN_BACKUPLIST", shell().seams.VURN_BACKUPLIST},
        {"VURN_BACKUPINIT", shell().seams.VURN_BACKUPINIT},
    };
    for (const test::DialogTemplate& t : test::kDialogTemplates) {
        if (t.dialogId == 155) continue;  // the progress window keeps a record per level of its own
        ASSERT_EQ(dialogs.count(t.dialogId), 1u) << "no record for dialog " << t.dialogId;
        EXPECT_EQ(dialogs.at(t.dialogId)->templateId, t.dialogId);
    }
    for (const test::DialogCallback& c : test::kDialogCallbacks) {
        SCOPED_TRACE(std::to_string(c.dialogId) + "/" + std::to_string(c.controlId) + " " + c.eventKind + " " +
                     c.routine);
        ASSERT_EQ(routines.count(c.routine), 1u);
        const DialogRecord& dialog = *dialogs.at(c.dialogId);
        const int kind = eventKindNamed(c.eventKind);
        // Without this check an unset seam would go unnoticed: a null routine would equal the null
        // that a missing registration gives.
        ASSERT_NE(routines.at(c.routine), nullptr);
        EXPECT_EQ(registeredCallback(dialog, c.controlId, kind), routines.at(c.routine));
        // A control number equal to the dialog's own means the callback of the dialog itself.
        // Where that is registered for the main event, the same routine must also get DESTROY, as
        // with 101/101 for the frame.
        if (c.controlId == c.dialogId && kind == kMainEvent) {
            EXPECT_EQ(registeredCallback(dialog, c.controlId, DESTROY), routines.at(c.routine));
        }
    }
}

TEST_F(ShellTest, ARegularExitWritesTheSettingsAndTheNextStartReadsThemBack) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    // Has to be a font that is installed here, because the start replaces an unknown name by its
    // default. An empty list of families gives an empty name, which the ASSERT below catches.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    shell().WinFontSize = 10;
    // Set to the opposite of the field's automatic value, so that the second start cannot arrive
    // at it by default.
    shell().NoStop.at(1).at(5) = !shell().AutoField.at(1).at(5);  // the stop setup changed a field
    installed<EntryState>().TranscriptionNumber = "12345678";
    installed<EntryState>().UserId = "AB1234";
    installed<ImageStripState>().zoomLevel = 3;
    installed<ImageStripState>().gamma = 61;
    installed<PrintState>().FontName = fromQString(family);
    installed<PrintState>().Margins = {2.5, 1.5, 1.0, 0.5};
    storeState().cursors.at(1).seq = 7;
    QWidget* frame = dialogWidget(shell().dialogs.frame);
    // Deliberately smaller than the frame may be at window font size 10: the 600 by 450 stored
    // here come back as 900 by 570 after the next start.
    frame->setGeometry(30, 40, 600, 450);
    exitAndShutDown();
    const std::string stored = test::readFile(settingsFile("VURN_cenA"));
    EXPECT_NE(stored.find("Doc_ID=12345678"), std::string::npos);
    EXPECT_NE(stored.find("User_ID=AB1234"), std::string::npos);

    ASSERT_TRUE(start("VURN_cenA"));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(shell().WinFontSize, 10);
    EXPECT_NE(shell().NoStop.at(1).at(5), shell().AutoField.at(1).at(5));  // kept between runs
    EXPECT_EQ(installed<ImageStripState>().zoomLevel, 3);
    EXPECT_EQ(installed<ImageStripState>().gamma, 61);
    EXPECT_EQ(installed<PrintState>().FontName, fromQString(family));
    EXPECT_EQ(installed<PrintState>().Margins, (std::array<double, 4>{2.5, 1.5, 1.0, 0.5}));
    EXPECT_EQ(storeState().cursors.at(1).seq, 7);
    // The frame comes back at its place, grown to the smallest frame of window font size 10.
    const QRect placed = dialogWidget(shell().dialogs.frame)->geometry();
    EXPECT_EQ(placed.top(), 40);
    EXPECT_EQ(placed.size(), QSize(900, 570));
    int position = 0;
    DLGGETNUMBER(shell().dialogs.printSetup, dlg156::LeftMarginSpin, position, POSITION);
    EXPECT_EQ(position, 25);  // the spins show the margins in tenths
    // The start begins with no user and no transcription, in the start folder.
    EXPECT_EQ(installed<EntryState>().TranscriptionNumber, "        ");
    // Both are blanks in their full widths, 8 and 6, even though the settings file was just shown
    // to contain 12345678 and AB1234: the start does not take the stored values over into the
    // entry state.
    EXPECT_EQ(installed<EntryState>().UserId, "      ");
    EXPECT_EQ(installed<EntryState>().DataFolder, start());
}

TEST_F(ShellTest, TheLoopRunsUntilTheProgramIsLeft) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    // With a delay of 0 the press waits in the event queue and is carried out only when
    // messageLoop runs, so the loop is really entered before it is left.
    QTimer::singleShot(0, [this] { pressButton(shell().dialogs.startPage, dlg142::AfslutProgrammet); });
    EXPECT_EQ(run->messageLoop(), 0);
    EXPECT_EQ(shell().dialogs.frame.window, kNoWindow);
    run->shutDown();
}

TEST_F(ShellTest, ClosingTheFrameTakesTheExitsRoad) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    std::vector<std::string> backups;
    shell().seams.BACKUP = [&backups](const std::string& folder, const std::string& number) {
        backups.push_back(folder + "|" + number);
    };
    installed<EntryState>().TranscriptionNumber = "00000042";
    dialogWidget(shell().dialogs.frame)->close();
    EXPECT_EQ(shell().dialogs.frame.window, kNoWindow);  // DESTROY ran
    EXPECT_EQ(backups, std::vector<std::string>{start() + "|00000042"});
    // The run has not been shut down here, so the settings must have been written on the frame's
    // way out and not by shutDown.
    EXPECT_TRUE(std::filesystem::exists(settingsFile("VURN_cenA")));
}

TEST_F(ShellTest, TheRememberListsGoToTheLogAtTheEnd) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    installed<InputState>().RememberLists.at(3)[0] = fixedWidth("Ribe", 60);
    installed<InputState>().RememberLists.at(3)[1] = fixedWidth("Kolding", 60);
    exitAndShutDown();
    const std::string log = test::readFile(logFile("VURN_cenA"));
    // The list number is set in a width of 3 with leading blanks, and each entry stands on a line
    // of its own without its padding. The line breaks are CR and LF.
    EXPECT_NE(log.find("\r\nHuskeliste nr.  3\r\nRibe\r\nKolding\r\n"), std::string::npos);
}

TEST_F(ShellTest, DamagedSettingsGiveAVisibleFrameAndLogLines) {
    installEdition("VURN_cenA");
    std::filesystem::create_directories(configFolder / "PEXA");
    // Each value is unusable in its own way: a window far outside the screen, a font size of zero,
    // a font that does not exist and a folder that is gone. The start has to replace them and go
    // on without a message box.
    test::writeFile(settingsFile("VURN_cenA"),
                    "[General]\n"
                    "Window=\"  9000  9000  9600  9500     1     0\"\n"
                    "WinFontSize=\"00 \"\n"
                    "FontName=Nobody Has This Font\n"
                    "FontSize=0\n"
                    "Data_Path=/gone/for/good/\n");
    ASSERT_TRUE(start("VURN_cenA"));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(shell().WinFontSize, 8);
    EXPECT_EQ(installed<PrintState>().FontName, "TimesNewRoman");
    EXPECT_EQ(installed<PrintState>().FontSize, "10");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the upper left corner is required to lie on the screen; on a small screen the frame may
    // reach beyond the other edges.
    EXPECT_TRUE(screen.contains(dialogWidget(shell().dialogs.frame)->geometry().topLeft()));
    EXPECT_TRUE(isWindowVisible(shell().dialogs.frame.window));
    // Closed first so that the lines still held in the buffer are in the file when it is read.
    shell().log.close();
    const std::string log = test::readFile(logFile("VURN_cenA"));
    for (const char* name : {"WinFontSize", "FontName", "FontSize", "Data_Path"}) {
        EXPECT_NE(log.find(std::string("Indstillingen ") + name + " = "), std::string::npos) << name;
    }
    // The log quotes the value without the leading blanks that the settings file has inside its
    // quotation marks.
    EXPECT_NE(log.find("Indstillingen Window = \"9000  9000  9600  9500     1     0\" ligger uden for sk\xE6rmen"),
              std::string::npos);
}

TEST_F(ShellTest, ASettingsFileWithoutAWindowIsReported) {
    installEdition("VURN_cenA");
    std::filesystem::create_directories(configFolder / "PEXA");
    test::writeFile(settingsFile("VURN_cenA"), "[General]\nWinFontSize=\"10 \"\n");
    ASSERT_TRUE(start("VURN_cenA"));
    // The box belongs to a settings file that exists but has no Window entry. A first start
    // without a file shows none, as the test of the editions checks. The other settings are still
    // read, hence the font size of 10 below.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Registry problem with \"Window\" error: 2"});
    EXPECT_EQ(shell().WinFontSize, 10);
}

TEST_F(ShellTest, AMissingDefinitionEndsTheStartAndWritesNoSettings) {
    // Goes through the program's entry function, so its return value is checked as well. The
    // fixture's run stays empty.
    EXPECT_EQ(WinMain({test::programPath(programFolder / "VURN_cenA"), 1,
                       [this](const std::string& text) { failureBoxes.push_back(text); }}),
              1);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // Only the beginning of the message is compared. The path it names is the one in the start
    // folder, although the program itself would lie in the program folder.
    EXPECT_EQ(boxes.texts()[0].rfind("Jeg kan ikke finde definitionsfilen: " + start() + "VURN_cenAdef.csv", 0), 0u);
    EXPECT_EQ(failureBoxes, std::vector<std::string>{"Programmet VURN kunne ikke startes"});
    EXPECT_FALSE(std::filesystem::exists(configFolder / "PEXA"));
}

TEST_F(ShellTest, AMissingHelpFileEndsTheStart) {
    installEdition("VURN_cenA");
    std::filesystem::remove(programFolder / "VURN_cenAhlp.csv");
    EXPECT_FALSE(start("VURN_cenA"));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("Jeg kan ikke finde Hj\xE6lpefilen: ", 0), 0u);
    EXPECT_EQ(failureBoxes, std::vector<std::string>{"Programmet VURN kunne ikke startes"});
}

TEST_F(ShellTest, TheGeneralHelpOpensFromTheStartPage) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    QString caption;
    QString text;
    bool cancelHidden = false;
    // Runs while the help is open. What it reads is copied to the variables outside, as the window
    // no longer exists when pressButton returns. The Escape ends the modal loop.
    answerNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        // The controls carry object names made of a c and their control number, so c1106 is the
        // control with the help text and c2 the hidden Cancel button.
        text = w->findChild<QLabel*>(QStringLiteral("c1106"))->text();
        cancelHidden = w->findChild<QWidget*>(QStringLiteral("c2"))->isHidden();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    pressButton(shell().dialogs.startPage, dlg142::GenerelHjaelp);
    EXPECT_EQ(test::pendingModalAnswers(), 0);
    EXPECT_EQ(caption, QStringLiteral("Generelt vedr. indtastningsprogrammet"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Velkommen til VURN_cenA")));
    EXPECT_TRUE(text.contains(QLatin1Char('\n')));  // the help's line breaks
    EXPECT_TRUE(cancelHidden);
    EXPECT_EQ(shell().dialogs.help.window, kNoWindow);
}

TEST_F(ShellTest, CommandsOfLaterVersionsSaySoAndUnknownIdsAreReported) {
    installEdition("VURN_cenA");
    ASSERT_TRUE(start("VURN_cenA"));
    clickControl(dialogWidget(shell().dialogs.startPage), dlg142::Import);
    VURN_APPLY(shell().dialogs.frame, dlg101::HelpContents, CLICKED);
    // This control is known but the kind of event is not expected for it, so the report names the
    // callback type -10 and not the control as in the line before.
    VURN_APPLY(shell().dialogs.frame, dlg101::First, SELCHANGE);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Import af VURN-data (ja) eller andre formater (nej)",  // no answer: Cancel
                                 "VURN_Apply - ID=30012  er endnu ikke programmeret",
                                 "VURN_Apply - callbacktype=-10    er endnu ikke programmeret",
                             }));
    EXPECT_TRUE(isWindowVisible(shell().dialogs.frame.window));  // nothing else happened
}

// The states of a run, made by hand for the frame's own callback.
struct FrameOnly {
    std::unique_ptr<ShellState> shell = std::make_unique<ShellState>();
    // Declared after the state it installs, and so taken back before that state is destroyed.
    Installation<ShellState> installedShell{*shell};
    FrameOnly() {
        shell->identity.ProgramName = "VURN_cenA";
        DLGLOAD(101, shell->dialogs.frame);
        DLGSETCALLBACK(shell->dialogs.frame, 101, VURN_SUB);
        // The size event is a registration of its own beside the main one; without it the frame
        // would not pass its resizes on to VURN_SUB.
        DLGSETCALLBACK(shell->dialogs.frame, 101, VURN_SUB, SIZECHANGE);
    }
    // The body of the destructor runs before the members go, so the frame is released while its
    // record still exists and the state is still installed.
    ~FrameOnly() { DLGRELEASE(shell->dialogs.frame); }
};

TEST_F(ShellTest, TheFramesInitTouchesNoOtherDialog) {
    FrameOnly states;
    ASSERT_TRUE(DLGSHOWMODELESS(states.shell->dialogs.frame, 1));
    EXPECT_EQ(states.shell->FrameWindow, states.shell->dialogs.frame.window);
    EXPECT_FALSE(states.shell->FrameReady);
    EXPECT_FALSE(states.shell->FrameRect.isEmpty());
    EXPECT_EQ(states.shell->dialogs.startPage.templateId, 0);  // nothing else was loaded or made
    EXPECT_EQ(states.shell->dialogs.tabHost.window, kNoWindow);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ShellTest, AResizeBeforeTheFrameIsReadyArmsNoRelayout) {
    FrameOnly states;
    states.shell->seams.VURN_RESIZING = [] { armTimer(TimerSlot::Relayout, 1000, [] {}); };
    ASSERT_TRUE(DLGSHOWMODELESS(states.shell->dialogs.frame, 1));
    QWidget* frame = dialogWidget(states.shell->dialogs.frame);
    frame->resize(frame->width() + 20, frame->height());
    EXPECT_FALSE(isTimerArmed(TimerSlot::Relayout));
    // The one thing that changes between the two resizes, so the different outcome must come from
    // this flag. The second resize adds another 20, because an unchanged size would give no event.
    states.shell->FrameReady = true;
    frame->resize(frame->width() + 20, frame->height());
    EXPECT_TRUE(isTimerArmed(TimerSlot::Relayout));
    killTimer(TimerSlot::Relayout);
}

}  // namespace
}  // namespace vurn
