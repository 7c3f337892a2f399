#pragma once
// What the rest of the program calls of the start page, the entry window and their dialogs (the
// callbacks the shell registers). The start page, the user and documentation pages, the entry
// window's record commands, the tab change and the part choice are served; the statistics, the
// remark editor, the list dialogs other than the user list, the stop setup and
// the frame's other commands tell that they are not yet available. "Generel hjælp" shows the
// general help, and "Afslut programmet" (and the frame's hidden Cancel, which its close box and
// Esc press) end the program (entry_state.h holds the state they share).
#include "entry/table/column_chooser.h"
#include "entry/table/linked_records_list.h"
#include "entry/table/table_view.h"
#include "platform/dialog_layer.h"

namespace vurn {

// The start page's dispatcher (dialog 142): the user page (1019), the documentation page
// (1020), entry (1016) and proof-reading (1151) of the current transcription, the about box
// (1109), the window font size (4); and, while the user or documentation page is current, the
// frame's "&Ny" (1056), "&Gem" (1059) and "&Ret" (1061) of that page. An unknown id:
//   "Ukendt funktion - VURN_Setup"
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
// The tab host's INIT: builds the entry form (the group pages and their field windows).
void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind);
// The tab control's SELCHANGE: the record of the group being left is saved when it was changed
// (a missing mandatory field keeps the old tab selected), then the chosen tab's group is made
// current. With the event INIT only the save runs.
void CHANGETAB(DialogRecord& dialog, int controlId, int eventKind);
void EDITOR_SUB(DialogRecord& dialog, int controlId, int eventKind);
void VURN_LISTINIT(DialogRecord& dialog, int controlId, int eventKind);
// The list dialogs' commands; the selection list of users (223) is served.
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind);
// The part-choice dialog (231): its INIT makes a button per data group, OK takes the checked
// parts, "Vælg alle" checks every part.
void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind);
void STOP_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
