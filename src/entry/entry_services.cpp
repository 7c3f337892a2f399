#include "entry/entry_services.h"

#include <set>

#include "app/backup/backup_window.h"
#include "app/form_windows/tab_host.h"
#include "app/help/help_window.h"
#include "app/shell/not_yet_available.h"
#include "app/shell/registry.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "entry/entry_context.h"
#include "entry/entry_state.h"
#include "entry/selection_list.h"
#include "input/input_services.h"
#include "input/input_state.h"

namespace vurn {
namespace {

constexpr int kGeneralHelp = 30021;
constexpr int kExit = 30017;
constexpr int kCancel = 2;
constexpr int kRecordNumber = 1063;
constexpr int kBackupChoiceDialog = 230;
constexpr int kSelectionListDialog = 223;

// The commands VURN_APPLY serves in a full version.
const std::set<int>& knownCommands() {
    static const std::set<int> commands = {3,    1042, 1052, 1053, 1054, 1055,  1056,  1057,  1058,
                                           1059, 1060, 1061, 1063, 1064, 30016, 30020, 30022};
    return commands;
}

// "ID=" + the number in 6 characters, left-adjusted.
std::string notProgrammed(const std::string& what, int number) {
    return "VURN_Apply - " + what + "=" + fixedWidth(decimal(number), 6) + " er endnu ikke programmeret";
}

}  // namespace

void PROJECTSETUP() { showWindow(installed<ShellState>().dialogs.startPage.window, true); }

void VURN_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void VURN_APPLY(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == UPDATE) {
        if (controlId != kRecordNumber) WARN(notProgrammed("ID", controlId));
        return;
    }
    if (eventKind != CLICKED) {
        WARN(notProgrammed("callbacktype", eventKind));
        return;
    }
    if (controlId == kGeneralHelp) {
        HELP(1, 0);
    } else if (controlId == kExit || controlId == kCancel) {
        exitProgram();
    } else if (knownCommands().count(controlId) != 0) {
        commandNotYetAvailable(dialog, controlId, eventKind);
    } else {
        WARN(notProgrammed("ID", controlId));
    }
}

void exitProgram() {
    ShellState& shell = installed<ShellState>();
    const EntryState& entry = installed<EntryState>();
    const InputState& input = installed<InputState>();
    WRITEREGISTRY(registryKey(shell.identity.ProgramName));
    if (shell.seams.BACKUP) shell.seams.BACKUP(entry.DataFolder, entry.TranscriptionNumber);
    if (input.NamesChanged && sameText(input.NamesFileOwner, entry.TranscriptionNumber)) SAVE_NAMESLIST();
    DLGCLOSE(shell.dialogs.frame);
}

void STATISTICS(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != INIT) return;
    VURN_TABSETUP(shellState().formHost, dialog, controlId, eventKind);
    entryState().LastFieldFocus = focusWindow();
}

void CHANGETAB(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void EDITOR_SUB(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void VURN_LISTINIT(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind) {
    if (dialog.templateId == kBackupChoiceDialog) {
        VURN_SELECT_BACKUPCHOICE(dialog, controlId, eventKind);
        return;
    }
    if (dialog.templateId == kSelectionListDialog) {
        VURN_SELECT_SELECTIONLIST(dialog, controlId, eventKind);
        return;
    }
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void INIT_SUBLIST(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void INIT_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void SHOW_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void SHOW_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void STOP_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void VURN_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
