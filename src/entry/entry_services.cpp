/*
 * Turns control events into entry commands, matching numeric control ids and, where an id or
 * handler is shared, the dialog's template. Record commands pass through runRecordCommand, which
 * checks the search state, the table view and the current group before it calls them. The commands
 * take no store here; the cursor position and record count are looked up when a record command
 * arrives. An id that matches no branch ends in a warning.
 */
#include "entry/entry_services.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "app/backup/backup_window.h"
#include "app/form_windows/tab_host.h"
#include "app/help/help_window.h"
#include "app/shell/not_yet_available.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "entry/entry_context.h"
#include "entry/entry_state.h"
#include "entry/exit_program.h"
#include "entry/export/export_command.h"
#include "entry/import/import_command.h"
#include "entry/log_viewer.h"
#include "entry/selection_list.h"
#include "entry/stop_setup.h"
#include "entry/record_commands.h"
#include "entry/user_profiles.h"
#include "input/input_state.h"

namespace vurn {
namespace {

// These numbers must equal the control and template ids of the dialogs, since VURN_APPLY and
// VURN_SELECT compare them with what the event delivers. A mismatch would send the click to the
// warning at the end of the chain.
constexpr int kGeneralHelp = 30021;
constexpr int kExit = 30017;
constexpr int kCancel = 2;
constexpr int kStopSetup = 1064;
constexpr int kShowLog = 30022;
constexpr int kPrintLog = 1042;
constexpr int kImport = 30016;
constexpr int kExport = 30020;
constexpr int kRecordNumber = 1063;
constexpr int kBackupChoiceDialog = 230;
constexpr int kSelectionListDialog = 223;
constexpr int kLinkedRecordsDialog = 144;

// The commands VURN_APPLY serves in a full version, besides the record commands.
const std::set<int>& knownCommands() {
    // Built on the first call and kept, so the returned reference stays valid. An id listed here
    // gets the not-yet-available answer, but only when no earlier branch of VURN_APPLY takes it.
    static const std::set<int> commands = {3};
    return commands;
}

// These ids fill 1052 to 1061 without a gap, but not in button order: Next is 1057, after New at
// 1056.
constexpr int kFirst = 1052, kPrevious = 1053, kNext = 1057, kLast = 1058;
constexpr int kInsert = 1054, kDelete = 1055, kNew = 1056, kSave = 1059, kBack = 1060, kChange = 1061;

bool isRecordCommand(int id) {
    return id == kFirst || id == kPrevious || id == kNext || id == kLast || id == kInsert || id == kDelete ||
           id == kNew || id == kSave || id == kBack || id == kChange;
}

// The number typed into the record-number box: its first 6 characters, digits only.
std::optional<int> typedRecordNumber(DialogRecord& dialog) {
    std::string text;
    // No number comes back when the control cannot be read, when the box is blank, or when a sign
    // or letter is among the first six characters; the caller then stays on the current record.
    if (!DLGGETTEXT(dialog, kRecordNumber, text)) return std::nullopt;
    const std::string first6 = text.substr(0, 6);
    if (isBlank(first6) || first6.find_first_not_of("0123456789 ") != std::string::npos) return std::nullopt;
    const std::optional<std::int32_t> n = readInteger(first6);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

// A search blocks every command here. Insert, delete and back are settled first with their own
// conditions, and the second switch is reached only with a current group.
void runRecordCommand(DialogRecord& dialog, int id, int eventKind, bool searching, bool noGroup) {
    const EntryState& entry = entryState();
    const int g = entry.currentGroup;
    // Group 0 would be outside the cursor table, so it gives seq 0 instead. The sign of the stored
    // seq is dropped: -7 counts as record 7, and Previous then asks for 6.
    const int seq = g >= 1 && g <= kMaxGroups ? std::abs(storeState().cursors.at(g).seq) : 0;
    const int count = recordCountOf(g);
    if (searching) return;
    switch (id) {
        case kInsert:
            if (!entry.TableMode) insertCommand();
            return;
        case kDelete:
            if (!noGroup) deleteCommand();
            return;
        case kBack:
            backCommand();
            return;
        default:
            break;
    }
    if (noGroup) return;
    switch (id) {
        case kFirst: goToRecord(1); break;
        case kPrevious: goToRecord(std::max(seq - 1, 1)); break;
        // With 20 records, Next on the last one computes 21 and is held to 20, so the same record
        // is asked for again.
        case kNext: goToRecord(std::min(seq + 1, count)); break;
        case kLast: goToRecord(count); break;
        case kNew: newRecordCommand(eventKind); break;
        case kChange: changeCommand(); break;
        case kSave: saveCommand(dialog, eventKind); break;
        default: break;
    }
}

// "ID=" + the number in 6 characters, left-adjusted.
std::string notProgrammed(const std::string& what, int number) {
    // The number is padded on the right to 6 characters, so 1234 is followed by two blanks before
    // the blank that opens the rest of the message.
    return "VURN_Apply - " + what + "=" + fixedWidth(decimal(number), 6) + " er endnu ikke programmeret";
}

}  // namespace

// Handles UPDATE first, which only the record-number box may send, and reports any event kind that
// is neither UPDATE nor CLICKED. The chain of ids below therefore sees clicks alone, and its order
// matters where an id is tested together with a template.
void VURN_APPLY(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == UPDATE) {
        if (controlId != kRecordNumber) {
            WARN(notProgrammed("ID", controlId));
        } else if (const std::optional<int> typed = typedRecordNumber(dialog)) {
            goToRecord(*typed);
        }
        return;
    }
    if (eventKind != CLICKED) {
        WARN(notProgrammed("callbacktype", eventKind));
        return;
    }
    const EntryState& entry = entryState();
    const bool searching = installed<InputState>().SearchActive;
    const bool noGroup = entry.currentGroup == 0;
    if (isRecordCommand(controlId)) {
        runRecordCommand(dialog, controlId, eventKind, searching, noGroup);
    } else if (controlId == kGeneralHelp) {
        HELP(1, 0);
    } else if (controlId == kExit || controlId == kCancel) {
        exitProgram();
    } else if (controlId == kStopSetup) {
        if (!searching) openStopSetup();
    } else if (controlId == kShowLog) {
        showLogViewer();
    } else if (controlId == kPrintLog) {
        endLogViewerForPrint(dialog);
    } else if (controlId == kImport) {
        IMPORT();
    } else if (controlId == kRecordNumber && dialog.templateId == kLinkedRecordsDialog) {
        if (!searching) goToLinkedRecords();
    } else if (controlId == kExport) {
        exportCommand();
    } else if (knownCommands().count(controlId) != 0) {
        commandNotYetAvailable(dialog, controlId, eventKind);
    } else {
        WARN(notProgrammed("ID", controlId));
    }
}

void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind) {
    // Events other than INIT are ignored, so the form is built only on INIT. The call below picks
    // the overload with the form host as its first argument.
    if (eventKind != INIT) return;
    VURN_TABSETUP(shellState().formHost, dialog, controlId, eventKind);
    entryState().LastFieldFocus = focusWindow();
}

// The backup choice and the selection list return early; whatever other template sends the event,
// the list-choice handler gets it, without a warning here for an unknown one.
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind) {
    if (dialog.templateId == kBackupChoiceDialog) {
        VURN_SELECT_BACKUPCHOICE(dialog, controlId, eventKind);
        return;
    }
    if (dialog.templateId == kSelectionListDialog) {
        VURN_SELECT_SELECTIONLIST(dialog, controlId, eventKind);
        return;
    }
    VURN_SELECT_LISTCHOICE(dialog, controlId, eventKind);
}

}  // namespace vurn
