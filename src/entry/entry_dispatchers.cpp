/*
 * Routes the events of the start page, the entry window and the list dialogs to the commands that
 * carry them out. VURN_APPLY sorts by event kind first and by control id second, and leaves the
 * record commands to runRecordCommand, which knows what a running search or a missing current
 * group forbids. VURN_SELECT sorts by the dialog's template instead. Where a command needs the
 * store, the dispatcher fetches it and passes it on.
 */
#include "entry/entry_dispatchers.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/backup/backup_window.h"
#include "app/form_windows/tab_host.h"
#include "app/help/help_window.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d144.h"
#include "dialogs/d157.h"
#include "dialogs/d223.h"
#include "dialogs/d230.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/exit_program.h"
#include "entry/export/export_command.h"
#include "entry/import/import_command.h"
#include "entry/log_viewer.h"
#include "entry/open_window.h"
#include "entry/record_commands.h"
#include "entry/selection_list.h"
#include "entry/start_page.h"
#include "entry/stop_setup.h"
#include "entry/user_profiles.h"
#include "input/input_state.h"

namespace vurn {
namespace {

bool isRecordCommand(int id) {
    return id == dlg101::First || id == dlg101::Previous || id == dlg101::Next || id == dlg101::Last ||
           id == dlg101::Indsaet || id == dlg101::Slet || id == dlg101::Ny || id == dlg101::Gem ||
           id == dlg101::Tilbage || id == dlg101::Ret;
}

// The number typed into the record-number box: its first 6 characters, digits only.
std::optional<int> typedRecordNumber(DialogRecord& dialog) {
    std::string text;
    if (!DLGGETTEXT(dialog, dlg101::RecordNumber, text)) return std::nullopt;
    const std::string first6 = text.substr(0, 6);
    // An empty or blank box gives no number, and neither does "-3" or "12a". Blanks pass this
    // test, so "12" padded with blanks still reaches readInteger. A seventh character is never
    // seen: "1234567" is read as 123456.
    if (isBlank(first6) || first6.find_first_not_of("0123456789 ") != std::string::npos) return std::nullopt;
    const std::optional<std::int32_t> n = readInteger(first6);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

// Runs in two stages: insert, delete and back come first because each has its own condition, then
// the commands that all need a current group. During a search nothing runs, and no message is
// shown.
void runRecordCommand(StoreState& store, DialogRecord& dialog, int id, int eventKind, bool searching, bool noGroup) {
    const EntryState& entry = entryState();
    const int g = entry.currentGroup;
    // The cursor's seq may carry a minus sign; stepping uses its size, so from -5 Next goes to 6.
    // The range test must come before at(), since the current group can be 0.
    const int seq = g >= 1 && g <= kMaxGroups ? std::abs(store.cursors.at(g).seq) : 0;
    const int count = recordCountOf(store, g);
    if (searching) return;
    switch (id) {
        case dlg101::Indsaet:
            // Insert is blocked by the table view but not by a missing group, so insertCommand
            // must cope with current group 0; the same holds for backCommand.
            if (!entry.TableMode) insertCommand(store);
            return;
        case dlg101::Slet:
            if (!noGroup) deleteCommand(store);
            return;
        case dlg101::Tilbage:
            backCommand(store);
            return;
        default:
            break;
    }
    if (noGroup) return;
    switch (id) {
        case dlg101::First:
            goToRecord(store, 1);
            break;
        case dlg101::Previous:
            // Stepping stops at the ends: Previous on record 1 asks for 1 again, and Next on
            // record 12 of 12 asks for 12. In a group without records Next and Last ask for 0.
            goToRecord(store, std::max(seq - 1, 1));
            break;
        case dlg101::Next:
            goToRecord(store, std::min(seq + 1, count));
            break;
        case dlg101::Last:
            goToRecord(store, count);
            break;
        case dlg101::Ny:
            newRecordCommand(store, eventKind);
            break;
        case dlg101::Ret:
            changeCommand(store);
            break;
        case dlg101::Gem:
            saveCommand(store, dialog, eventKind);
            break;
        default: break;
    }
}

// "ID=" + the number in 6 characters, left-adjusted.
std::string notProgrammed(const std::string& what, int number) {
    return "VURN_Apply - " + what + "=" + fixedWidth(decimal(number), 6) + " er endnu ikke programmeret";
}

}  // namespace

void VURN_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    startPageCommand(storeState(), dialog, controlId, eventKind);
}

// An UPDATE is accepted from the record-number box alone, and a text that gives no number is
// dropped without a message. Any other event kind but CLICKED is reported, so the id tests further
// down deal with clicks only.
void VURN_APPLY(DialogRecord& dialog, int controlId, int eventKind) {
    StoreState& store = storeState();
    if (eventKind == UPDATE) {
        if (controlId != dlg101::RecordNumber) {
            WARN(notProgrammed("ID", controlId));
        } else if (const std::optional<int> typed = typedRecordNumber(dialog)) {
            goToRecord(store, *typed);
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
        runRecordCommand(store, dialog, controlId, eventKind, searching, noGroup);
    } else if (controlId == dlg142::GenerelHjaelp) {
        HELP(1, 0);
    } else if (controlId == dlg142::AfslutProgrammet || controlId == dlg101::Cancel) {
        exitProgram();
    } else if (controlId == dlg101::StopKontrol) {
        if (!searching) openStopSetup();
    } else if (controlId == dlg142::VisLogfilen) {
        showLogViewer();
    } else if (controlId == dlg157::PrintLogfilen) {
        endLogViewerForPrint(dialog);
    } else if (controlId == dlg142::Import) {
        IMPORT(store);
    } else if (controlId == dlg101::RecordNumber && dialog.templateId == dlg144::Template) {
        if (!searching) goToLinkedRecords(store);
    } else if (controlId == dlg142::Eksport) {
        exportCommand(store);
    } else if (controlId == dlg101::Setup) {
        leaveEntryView(store);
    } else {
        WARN(notProgrammed("ID", controlId));
    }
}

void CHANGETAB(DialogRecord& /*tabHost*/, int /*controlId*/, int eventKind) { changeTab(storeState(), eventKind); }

// Registered as the last step of a relayout: the form type is applied before the navigation row is
// set for the current group.
void afterFormRelayout() {
    StoreState& store = storeState();
    applyFormType(store);
    setupNavigation(store, entryState().currentGroup);
}

void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != INIT) return;
    // This calls the overload that takes the form host first, not this function again. The focus
    // is read after the form is built, so LastFieldFocus holds the window focused at that point.
    VURN_TABSETUP(shellState().formHost, dialog, controlId, eventKind);
    entryState().LastFieldFocus = focusWindow();
}

// Dialogs 230 and 223 have handlers of their own; every other template falls through to the
// list-choice handler, so a new list dialog needs its test before that last call.
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind) {
    if (dialog.templateId == dlg230::Template) {
        VURN_SELECT_BACKUPCHOICE(dialog, controlId, eventKind);
        return;
    }
    if (dialog.templateId == dlg223::Template) {
        VURN_SELECT_SELECTIONLIST(dialog, controlId, eventKind);
        return;
    }
    VURN_SELECT_LISTCHOICE(dialog, controlId, eventKind);
}

}  // namespace vurn
