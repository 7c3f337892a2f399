#include "app/backup/backup_window.h"

#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d230.h"
#include "platform/list_tab_stops.h"
#include "store/backup.h"
#include "store/store_state.h"

namespace vurn {
namespace {

BackupWindowState* g_backupWindows = nullptr;

}  // namespace

BackupWindowState* installBackupWindowState(BackupWindowState* state) {
    BackupWindowState* previous = g_backupWindows;
    g_backupWindows = state;
    return previous;
}

void VURN_BACKUPINIT(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != INIT) return;
    setListTabStops(dialog, dlg230::BackupList, {20, 250});
    DLGSETCAPTION(dialog, "V\xE6lg en sikkerhedskopi til at genskabe indtastningen: " +
                              std::string(trimRight(storeState().host->transcriptionNumber())));
}

void VURN_SELECT_BACKUPCHOICE(DialogRecord& dialog, int controlId, int eventKind) {
    if (g_backupWindows == nullptr || (eventKind != CLICKED && eventKind != DBLCLICK)) return;
    BackupWindowState& state = *g_backupWindows;
    int count = 0;
    int index = 0;
    DLGGETNUMBER(dialog, dlg230::BackupList, count, ITEMCOUNT);
    if (count == 1) {
        index = 1;
    } else {
        DLGGETNUMBER(dialog, dlg230::BackupList, index, SELECTION);
    }
    std::string line;
    if (index <= 0 || !DLGGETTEXT(dialog, dlg230::BackupList, line, index)) index = 0;
    state.chosenIndex = index;
    state.chosenLine = fixedWidth(index > 0 ? line : std::string(), kBackupLineSize);
    DLGSETRESULT(dialog, eventKind == DBLCLICK ? 1 : controlId);
    DLGCLOSE(dialog);
}

void VURN_BACKUPLIST(DialogRecord& dialog, int controlId, int eventKind) {
    if (g_backupWindows == nullptr || g_backupWindows->choiceDialog == nullptr) return;
    BackupWindowState& state = *g_backupWindows;
    DialogRecord& choice = *state.choiceDialog;
    StoreState& store = storeState();
    const std::string folder = store.host->dataFolder();
    const std::string number = store.host->transcriptionNumber();

    DLGSETNUMBER(choice, dlg230::BackupList, 0, ITEMCOUNT);
    for (const std::string& line : backupListLines(*store.fileOps, folder, number)) {
        DLGSETTEXT(choice, dlg230::BackupList, line, APPEND);
    }
    state.chosenLine = fixedWidth("", kBackupLineSize);
    state.chosenIndex = 0;
    if (DLGRUNMODAL(choice) != 1) return;
    // Only a copy's own line names a copy; the headings and the database line do nothing.
    const int copy = chosenBackupCopy(state.chosenLine);
    if (copy == 0) return;
    if (!ASK_YN(std::string(message::kRestoreQuestion) + backupCopyName(folder, number, copy))) {
        TELL(message::kKeepExisting);
        return;
    }
    restoreAndCheck(store, folder, number, copy);
}

}  // namespace vurn
