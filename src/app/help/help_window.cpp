#include "app/help/help_window.h"

#include <algorithm>

#include "app/help/help_window_text.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"

namespace vurn {
namespace {

constexpr int kFieldText = 1106;
constexpr int kReferenceText = 1108;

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
    DLGSETTEXT(window, kFieldText, withNewlines(shown.fieldText));
    DLGSETTEXT(window, kReferenceText, withNewlines(shown.referenceText));
    shell.HelpTitle = shown.title;
    DLGRUNMODAL(window);
}

void HELP_INIT(DialogRecord& dialog, int controlId, int eventKind) {
    DLGSETCAPTION(dialog, installed<ShellState>().HelpTitle);
}

}  // namespace vurn
