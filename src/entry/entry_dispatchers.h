#pragma once
// The dispatchers of the start page, the entry window and their dialogs: the callbacks the shell
// registers for the dialogs' controls (app/shell/dialog_setup.cpp), which other commands also
// call to press a button by its id. "Import" tells that the import part does it; "Generel
// hjælp" shows the general help, and "Afslut programmet" (and the frame's hidden Cancel, which
// its close box and Esc press) end the program. Each reaches the installed store once and hands
// it to the commands it runs (start_page.h, record_commands.h, open_window.h), which take it as
// an argument.
//
//   VURN_APPLY(shellState().dialogs.tabHost, dlg101::Ny, CLICKED);   // as if "&Ny" were clicked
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

// The tab host's INIT: builds the entry form (the group pages and their field windows).
void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind);
// The tab control's SELCHANGE: the record of the group being left is saved when it was changed
// (a missing mandatory field keeps the old tab selected), then the chosen tab's group is made
// current. With the event INIT only the save runs.
void CHANGETAB(DialogRecord& dialog, int controlId, int eventKind);
// What each relayout of the frame ends with (the form host's afterRelayout): the form type of the
// documentation (SKEMA_TYPE, when its SourceForm is not blank) and the navigation row of the
// current group.
void afterFormRelayout();
// The list dialogs' commands: 132 and 145 (statistics and overviews), 223 and 230.
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind);
// The part-choice dialog (231): its INIT makes a button per data group, OK takes the checked
// parts, "Vælg alle" checks every part.
void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind);

// The column chooser (dialog 140): CLICKED of 1152, 2, 3, 4, 5 and SELCHANGE of 1126 and 1127. Anything else:
//   "Endnu ikke programmeret"
void SHOW_SETUP(DialogRecord& dialog, int controlId, int eventKind);

// The table view's buttons (CLICKED); other commands press them by id. An unknown id:
//   "List View Knap - mangler programmering"
void SHOW_TABLE(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
