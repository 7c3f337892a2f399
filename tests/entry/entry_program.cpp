#include "entry_program.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/installed_state.h"
#include "entry/parts_choice.h"
#include "platform/qt_text.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

const std::string kDataDir = VURN_DATA_DIR;

}  // namespace

EntryProgram::EntryProgram() {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    configHomeBefore_ = before != nullptr ? before : "";
    setenv("XDG_CONFIG_HOME", configFolder_.path().c_str(), 1);
    for (const char* file : {"VURN_cenAdef.csv", "VURN_cenAhlp.csv", "cenA_sogne.csv"}) {
        writeFile(programFolder_ / file, readFile(kDataDir + "/" + file));
    }
}

EntryProgram::~EntryProgram() {
    run_.reset();
    setenv("XDG_CONFIG_HOME", configHomeBefore_.c_str(), 1);
}

bool EntryProgram::start() {
    run_ = std::make_unique<ProgramRun>(StartRequest{(programFolder_ / "VURN_cenA").string(), 1, nullptr});
    return run_->start();
}

void EntryProgram::exit() {
    press(startPage(), 30017);
    run_->shutDown();
    run_.reset();
}

ShellState& EntryProgram::shell() { return installed<ShellState>(); }
EntryState& EntryProgram::entry() { return installed<EntryState>(); }
StoreState& EntryProgram::store() { return storeState(); }
const FormDefinition& EntryProgram::form() { return shell().definition; }
DialogRecord& EntryProgram::startPage() { return shell().dialogs.startPage; }
DialogRecord& EntryProgram::frame() { return shell().dialogs.frame; }

void EntryProgram::press(DialogRecord& dialog, int controlId) {
    auto* button = qobject_cast<QAbstractButton*>(dialogControl(dialog, controlId));
    ASSERT_NE(button, nullptr) << controlId;
    const bool wasEnabled = button->isEnabled();
    button->setEnabled(true);
    button->click();
    if (dialogControl(dialog, controlId) == button) button->setEnabled(wasEnabled && button->isEnabled());
}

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
        setWindowText(shell().formWindows.input.at(group).at(field), cp1252);
    }
}

std::string EntryProgram::text(int group, int field) { return windowText(shell().formWindows.input.at(group).at(field)); }

bool EntryProgram::enabled(DialogRecord& dialog, int controlId) {
    const QWidget* control = dialogControl(dialog, controlId);
    return control != nullptr && control->isEnabled();
}

std::string EntryProgram::caption(DialogRecord& dialog, int controlId) {
    std::string text;
    DLGGETTEXT(dialog, controlId, text);
    return text;
}

void EntryProgram::createUserAndDocumentation(const std::string& number) {
    const int u = form().userGroup;
    const int d = form().docGroup;
    press(startPage(), 1019);
    type(u, 2, "Anna Marie Berg Holm");
    pressFrame(1059);
    press(startPage(), 1020);
    type(d, 1, number);
    // The "Vælg" button of the census field offers the part choice: the persons of 1845, which
    // bring their households along.
    answerNextModal([](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("CEN-1845-Personer")) button->click();
        }
        clickControl(dialog, 1);
    });
    WindowHandle census = shell().formWindows.input.at(d).at(2);
    ASK_DELE(census, true, true);
    type(d, 3, "Ribe");
    type(d, 11, "C 123");
    type(d, 13, "AMB");
    pressFrame(1059);
}

void EntryProgram::openForEntry() { press(startPage(), 1016); }

}  // namespace vurn::test
