#include "app/backup/backup_window.h"

#include <utility>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d230.h"
#include "platform/chosen_line.h"
#include "platform/list_tab_stops.h"
#include "store/backup.h"
#include "store/store_state.h"

namespace vurn {

void VURN_BACKUPINIT(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != INIT) return;
    setListTabStops(dialog, dlg230::BackupList, {20, 250});
    DLGSETCAPTION(dialog, "V\xE6lg en sikkerhedskopi til at genskabe indtastningen: " +
                              std::string(trimRight(storeState().host->transcriptionNumber())));
}

void VURN_SELECT_BACKUPCHOICE(DialogRecord& dialog, int controlId, int eventKind) {
    if (!isInstalled<BackupWindowState>() || (eventKind != CLICKED && eventKind != DBLCLICK)) return;
    BackupWindowState& state = installed<BackupWindowState>();
    ChosenLine chosen = chosenListLine(dialog, dlg230::BackupList, kBackupLineSize);
    state.chosenIndex = chosen.index;
    state.chosenLine = std::move(chosen.text);
    DLGSETRESULT(dialog, eventKind == DBLCLICK ? 1 : controlId);
    DLGCLOSE(dialog);
}

void VURN_BACKUPLIST(DialogRecord& dialog, int controlId, int eventKind) {
    if (!isInstalled<BackupWindowState>() || installed<BackupWindowState>().choiceDialog == nullptr) return;
    BackupWindowState& state = installed<BackupWindowState>();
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
