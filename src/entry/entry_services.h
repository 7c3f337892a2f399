#pragma once
// What the rest of the program calls of the start page, the entry window and their dialogs.
// In this version the start page is shown as its template has it, and its commands, like the
// entry window's and those of the list, table, editor, parts and stop dialogs, tell that they
// are not yet available; "Generel hjælp" shows the general help, "Afslut programmet" (and the frame's
// hidden Cancel, which its close box and Esc press) end the program, and the selection list
// (223) lets the parish look-up's user choose a line (entry_state.h holds the state they share).
#include "platform/dialog_layer.h"

namespace vurn {

// The project setup at start-up: shows the start page. (The project base, the parish list and
// the start page's texts, user and transcription come with the start page's own version.)
void PROJECTSETUP();

// The start page's dispatcher (dialog 142).
void VURN_SETUP(DialogRecord& dialog, int controlId, int eventKind);
// The entry window's dispatcher (the frame's buttons, the start page's Import, Eksport,
// Generel hjælp, Vis logfilen and Afslut, the log viewer's print button, the linked list's
// go-to button). An id or event it does not know is reported:
//   "VURN_Apply - ID=30012  er endnu ikke programmeret"
void VURN_APPLY(DialogRecord& dialog, int controlId, int eventKind);
// The exit: writes the settings, backs up the current transcription's database file, writes
// the names file when it changed and belongs to the current transcription, closes the frame.
void exitProgram();

void STATISTICS(DialogRecord& dialog, int controlId, int eventKind);
void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind);
void CHANGETAB(DialogRecord& dialog, int controlId, int eventKind);
void EDITOR_SUB(DialogRecord& dialog, int controlId, int eventKind);
void VURN_LISTINIT(DialogRecord& dialog, int controlId, int eventKind);
// The list dialogs' shared handler (dialog 223: VURN_SELECT_SELECTIONLIST, entry/selection_list.h).
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind);
void INIT_SUBLIST(DialogRecord& dialog, int controlId, int eventKind);
void INIT_TABLE(DialogRecord& dialog, int controlId, int eventKind);
void SHOW_TABLE(DialogRecord& dialog, int controlId, int eventKind);
void SHOW_SETUP(DialogRecord& dialog, int controlId, int eventKind);
void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind);
void STOP_SETUP(DialogRecord& dialog, int controlId, int eventKind);
void VURN_TABLE(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
