/*
 * Runs the program inside a test and works it through its own widgets, from the start page to the
 * saved record. A run is built over a folder with copies of the edition's files; the helpers press
 * buttons, type into the fields of a group and answer dialogs, and the results are read back from
 * the screen or from the database files. A start must come before any press, and a user and a
 * documentation before data entry is opened. The helpers share the installed program state, so
 * they act on the run that is current.
 */
#include "entry_program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <minizip/zip.h>
#include <gtest/gtest.h>

#include "core/installed_state.h"
#include "core/system_path.h"
#include "input/input_services.h"
#include "platform/message_loop.h"
#include "platform/window_handles.h"
#include "app/shell/shell_state.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "platform/qt_text.h"
#include "person_file.h"
#include "store/block_file.h"
#include "store/block_io.h"
#include "support/stored_posts.h"
#include "support/modal_answer.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d231.h"

namespace vurn::test {
namespace {

// The program and every edition's data files beside it, as the build makes them.
const std::filesystem::path kProgramFolder = VURN_PROGRAM_FOLDER;

}  // namespace

// Each member is opened, written and closed before the next one, in the order given. A failed
// ASSERT leaves only this function: the caller goes on, with the failure recorded.
void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile zip = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the directory of the archive, without which the file cannot be read as a zip.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Gives the program a configuration folder and a program folder of its own, so that a test neither
// reads nor changes the user's settings.
EntryProgram::EntryProgram(const std::string& edition) : edition_(edition) {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The text is copied at once, because the pointer from getenv may no longer hold after setenv.
    configHomeBefore_ = before != nullptr ? before : "";
    setenv("XDG_CONFIG_HOME", configFolder_.path().c_str(), 1);
    const std::string code = edition.substr(edition.find('_') + 1);  // "VURN_regA" -> "regA"
    // For "VURN_regA" these are VURN_regAdef.csv, VURN_regAhlp.csv and regA_sogne.csv: the first
    // two carry the whole edition name, the last only its code.
    for (const std::string& file : {edition + "def.csv", edition + "hlp.csv", code + "_sogne.csv"}) {
        writeFile(programFolder_ / file, readFile((kProgramFolder / file).string()));
    }
}

EntryProgram::~EntryProgram() {
    // The run ends while the variable still points to the test's folder; it is put back only
    // afterwards.
    run_.reset();
    setenv("XDG_CONFIG_HOME", configHomeBefore_.c_str(), 1);
}

// finishStart is called only if the start page could be shown.
bool EntryProgram::start() { return showStartPage() && run_->finishStart(); }

bool EntryProgram::showStartPage() {
    // A second start in the same test should follow shutDown, which empties run_. Otherwise the
    // new run would be built while the old one still exists.
    run_ = std::make_unique<ProgramRun>(StartRequest{programPath(programFolder_ / edition_), 1, nullptr});
    return run_->showStartPage();
}

// May be asked before a start and after a shutdown, when there is no run. messageLoop and shutDown
// need one.
bool EntryProgram::started() const { return run_ && run_->started(); }

void EntryProgram::exit() {
    press(startPage(), dlg142::AfslutProgrammet);
    shutDown();
}

int EntryProgram::messageLoop() { return run_->messageLoop(); }

void EntryProgram::shutDown() {
    run_->shutDown();
    run_.reset();
}

ShellState& EntryProgram::shell() { return installed<ShellState>(); }
EntryState& EntryProgram::entry() { return installed<EntryState>(); }
StoreState& EntryProgram::store() { return storeState(); }
const FormDefinition& EntryProgram::form() { return shell().definition; }
DialogRecord& EntryProgram::startPage() { return shell().dialogs.startPage; }
DialogRecord& EntryProgram::frame() { return shell().dialogs.frame; }

// Clicks a button even if it is disabled, because Qt ignores click() on a disabled one. Use
// clickFrame where the test must show that the user could press it.
void EntryProgram::press(DialogRecord& dialog, int controlId) {
    auto* button = qobject_cast<QAbstractButton*>(dialogControl(dialog, controlId));
    ASSERT_NE(button, nullptr) << controlId;
    const bool wasEnabled = button->isEnabled();
    button->setEnabled(true);
    button->click();
    // The click may have closed the dialog or rebuilt its controls, so the button is looked up
    // again before it is touched. One that was disabled is disabled again, and one that the click
    // itself disabled stays so.
    if (dialogControl(dialog, controlId) == button) button->setEnabled(wasEnabled && button->isEnabled());
}

// Replaces the whole content of a field with typed keys; an empty text just clears it. The focus
// stays in the field, so use typeAndLeave for what happens on leaving it.
void EntryProgram::type(int group, int field, const std::string& cp1252) {
    QWidget* input = widgetOf(shell().formWindows.input.at(group).at(field));
    ASSERT_NE(input, nullptr) << group << "/" << field;
    input->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        edit->clear();
        QTest::keyClicks(edit, toQString(cp1252));
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(input)) {
        multi->clear();
        QTest::keyClicks(multi, toQString(cp1252));
    } else {
        // Other kinds of widget get their text set directly, without key events.
        setWindowText(shell().formWindows.input.at(group).at(field), cp1252);
    }
}

// Fills a single-line field as a user does, with click, select all, typing and Tab, so that the
// program's handling of a left field runs too.
void EntryProgram::typeAndLeave(int group, int field, const std::string& cp1252) {
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(shell().formWindows.input.at(group).at(field)));
    ASSERT_NE(edit, nullptr) << group << "/" << field;
    // after a modal window the offscreen platform activates no window, as a desktop would
    if (!edit->isActiveWindow()) {
        QApplication::setActiveWindow(edit->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));
    }
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->hasFocus()) << group << "/" << field;
    // The first key typed replaces the selection. With an empty text nothing is typed, and the old
    // content stays.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, toQString(cp1252));
    QTest::keyClick(edit, Qt::Key_Tab);
}

void EntryProgram::typeLines(int group, int field, const std::vector<std::string>& lines) {
    auto* box = qobject_cast<QPlainTextEdit*>(widgetOf(shell().formWindows.input.at(group).at(field)));
    ASSERT_NE(box, nullptr) << group << "/" << field;
    // A text box receives its mouse events in the viewport, not in the outer widget.
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus()) << group << "/" << field;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The break goes between lines only: three lines take two breaks, and none follows the
        // last.
        if (k > 0) QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(box, toQString(lines[k]));
    }
}

void EntryProgram::clickFrame(int controlId) {
    QWidget* button = dialogControl(frame(), controlId);
    ASSERT_NE(button, nullptr) << controlId;
    // A hidden or disabled button fails the test here instead of being forced as in press.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << controlId;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string EntryProgram::text(int group, int field) { return windowText(shell().formWindows.input.at(group).at(field)); }

// A control that does not exist counts as not enabled.
bool EntryProgram::enabled(DialogRecord& dialog, int controlId) {
    const QWidget* control = dialogControl(dialog, controlId);
    return control != nullptr && control->isEnabled();
}

std::string EntryProgram::caption(DialogRecord& dialog, int controlId) {
    std::string text;
    DLGGETTEXT(dialog, controlId, text);
    return text;
}

// Lets a full run create the database through the user interface, then adds the persons straight
// to the file. The run must have ended first, so that the program no longer works on that file.
// With a count of 0 the database is left as the program made it.
bool EntryProgram::writeTranscriptionWithPersons(int count) {
    if (!start()) return false;
    createUserAndDocumentation("k1801", "CEN-1801");
    openForEntry();
    pressFrame(dlg101::Tilbage);
    exit();
    return count == 0 || appendPersons(programPath(startFolderPath() / "K1801.vdb"), count).ok();
}

bool EntryProgram::startWithPersons(int count) {
    if (!writeTranscriptionWithPersons(count) || !start()) return false;
    openForEntry();
    selectTab(kPersonPart);
    // Empties the list last, so that a test sees only what its own steps add to it.
    boxes.clear();
    return true;
}

bool EntryProgram::startEntryInGroup(const std::string& number, const std::string& part, int group) {
    if (!start()) return false;
    createUserAndDocumentation(number, part);
    openForEntry();
    selectTab(group);
    boxes.clear();
    // A failed ASSERT in a helper does not stop this function, so the group reached is checked
    // here and given as the answer.
    return entry().currentGroup == group;
}

// The user comes first, since the documentation refers to one: the name typed here gives the
// initials AMB, which fillDocumentation enters in field 13.
void EntryProgram::createUserAndDocumentation(const std::string& number, const std::string& part) {
    press(startPage(), dlg142::Brugerdata);
    type(form().userGroup, 2, "Anna Marie Berg Holm");
    pressFrame(dlg101::Gem);
    press(startPage(), dlg142::DokumentationAfIndtastning);
    fillDocumentation(number, part);
}

void EntryProgram::createUserAndRegister(const std::string& number, const std::string& bookKind) {
    press(startPage(), dlg142::Brugerdata);
    type(form().userGroup, 2, "Anna Marie Berg Holm");
    pressFrame(dlg101::Gem);
    press(startPage(), dlg142::DokumentationAfIndtastning);
    const int d = form().docGroup;
    type(d, 1, number);
    // The answer has to be in place before askParts is called, because that call opens the dialog
    // the answer is meant for.
    answerNextModal([](QWidget* dialog) {
        clickControl(dialog, dlg231::VaelgAlle);
        clickControl(dialog, dlg231::OK);
    });
    WindowHandle parts = shell().formWindows.input.at(d).at(2);
    askParts(store(), parts, false, true);
    type(d, 3, "Ribe");
    type(d, 7, "1850-1891");
    type(d, 8, "KB 12");
    if (!bookKind.empty()) type(d, 9, bookKind);
    type(d, 10, "AMB");
    pressFrame(dlg101::Gem);
}

void EntryProgram::addDocumentation(const std::string& number, const std::string& part, const std::string& dataFolder) {
    press(startPage(), dlg142::DokumentationAfIndtastning);
    // A new record is begun first, so that the filling does not overwrite the documentation
    // already shown.
    pressFrame(dlg101::Ny);
    fillDocumentation(number, part, dataFolder);
}

void EntryProgram::fillDocumentation(const std::string& number, const std::string& part, const std::string& dataFolder) {
    const int d = form().docGroup;
    type(d, 1, number);
    // The "Vælg" button of the census field offers the part choice.
    answerNextModal([part](QWidget* dialog) {
        // Only a button whose text equals the part exactly is clicked. If none does, the dialog is
        // still closed, with nothing chosen here.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == toQString(part)) button->click();
        }
        clickControl(dialog, 1);
    });
    WindowHandle census = shell().formWindows.input.at(d).at(2);
    askParts(store(), census, true, true);
    type(d, 3, "Ribe");
    type(d, 11, "C 123");
    type(d, 13, "AMB");
    // Without a folder the field keeps what the page put there.
    if (!dataFolder.empty()) type(d, kDocumentationDataFolder, dataFolder);
    pressFrame(dlg101::Gem);
}

void EntryProgram::selectTab(int group) {
    auto* tabs = qobject_cast<QTabBar*>(dialogControl(shell().dialogs.tabHost, dlg141::TabBar));
    ASSERT_NE(tabs, nullptr);
    // Tabs are counted from 1 here and from 0 in Qt, so tab 3 has index 2. A group with 0 has no
    // tab and fails the test.
    const int tab = shell().formWindows.tabs.TabOfGroup.at(group);
    ASSERT_GT(tab, 0) << group;
    tabs->setCurrentIndex(tab - 1);
}

// Types into the group current at the call and saves. Fields missing from the list keep what the
// program filled in.
void EntryProgram::saveRecord(const RecordFields& fields) {
    const int g = entry().currentGroup;
    for (const auto& [field, text] : fields) type(g, field, text);
    pressFrame(dlg101::Gem);
}

void EntryProgram::goDownLink(int parentGroup, int childGroup, int seq) {
    selectTab(childGroup);
    linkDown(store(), parentGroup, childGroup, seq);
}

// All households are saved first and the persons in a second pass. With two households the pass
// goes down link 1, saves its persons and goes back, then returns to the household tab, moves on
// with Next and goes down link 2.
void EntryProgram::typeHouseholdsWithPersons(int householdGroup, int personGroup,
                                             const std::vector<HouseholdWithPersons>& households) {
    for (const HouseholdWithPersons& household : households) saveRecord(household.household);
    pressFrame(dlg101::Tilbage);
    for (std::size_t k = 0; k < households.size(); ++k) {
        if (k > 0) {
            selectTab(householdGroup);
            pressFrame(dlg101::Next);
        }
        goDownLink(householdGroup, personGroup, static_cast<int>(k) + 1);
        for (const RecordFields& person : households[k].persons) saveRecord(person);
        pressFrame(dlg101::Tilbage);
    }
}

std::vector<StoredPost> EntryProgram::storedPosts(const std::string& fileName, int part) {
    return test::storedPosts(startFolderPath() / fileName, part);
}

std::vector<std::string> EntryProgram::storedColumn(const std::string& fileName, int part, int value) {
    return test::storedColumn(startFolderPath() / fileName, part, value);
}

std::string EntryProgram::logText() { return readFile(systemPath(shell().identity.LogPath)); }

void EntryProgram::openForEntry() { press(startPage(), dlg142::IndtastningEtc); }

// Does not block, whatever its name suggests. It installs the loop filter with the three handlers,
// activates the frame window and returns true once that window is active. Without a frame window
// it returns false, but the filter is then already in place.
bool EntryProgram::runMessageLoop() {
    shell().loop = std::make_unique<MessageLoopFilter>(LoopFilters{CLICKON, CHECKMOUSEACTION, KEYCLICKACTION},
                                                       shell().LoopMessage);
    QWidget* frame = widgetOf(shell().FrameWindow);
    if (frame == nullptr) return false;
    QApplication::setActiveWindow(frame->window());
    return QTest::qWaitForWindowActive(frame->window());
}

}  // namespace vurn::test
