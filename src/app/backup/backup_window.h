#pragma once
// The window half of the backups: the restore command of the start page and dialog 230, the
// choice of a backup copy.
//
//   start page button 30018 "Sikkerhedskopier"  -> VURN_BACKUPLIST
//   dialog 230, INIT and DESTROY                -> VURN_BACKUPINIT
//   dialog 230, OK (1) and a double-click in 1057 -> VURN_SELECT_BACKUPCHOICE (the part of the
//                                                  list dialogs' VURN_SELECT for dialog 230)
//
// VURN_BACKUPLIST lists the current transcription's database and its copies with their times,
// runs dialog 230, asks before it restores the chosen copy, and then has the restored file
// checked (the restore and the check are the record store's: restoreAndCheck).
#include <string>

#include "platform/dialog_layer.h"

namespace vurn {

// What the backup windows share; the start-up makes one and installs it (Installation<BackupWindowState>).
struct BackupWindowState {
    DialogRecord* choiceDialog = nullptr;  // dialog 230, loaded and wired by the start-up
    std::string chosenLine;                // the line chosen in list 1057 (200 characters; blank: none)
    int chosenIndex = 0;                   // its number in the list (1-based; 0: none)
};

void VURN_BACKUPINIT(DialogRecord& dialog, int controlId, int eventKind);
void VURN_BACKUPLIST(DialogRecord& dialog, int controlId, int eventKind);
void VURN_SELECT_BACKUPCHOICE(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
