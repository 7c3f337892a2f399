#include "app/help/help_window.h"

#include <algorithm>

#include "app/help/help_window_text.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d134.h"

namespace vurn {
namespace {

// The help texts mark a line break with a carriage return; a label breaks at a newline.
std::string withNewlines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

}  // namespace

void HELP(int field, int group) {
    ShellState& shell = installed<ShellState>();
    const HelpWindowText shown = helpWindowText(shell.help, shell.definition, field, group);
    DialogRecord& window = shell.dialogs.help;
    DLGSETTEXT(window, dlg134::FieldText, withNewlines(shown.fieldText));
    DLGSETTEXT(window, dlg134::ReferenceText, withNewlines(shown.referenceText));
    shell.HelpTitle = shown.title;
    DLGRUNMODAL(window);
}

void HELP_INIT(DialogRecord& dialog, int controlId, int eventKind) {
    DLGSETCAPTION(dialog, installed<ShellState>().HelpTitle);
}

}  // namespace vurn
