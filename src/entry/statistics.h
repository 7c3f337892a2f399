#pragma once
// The start page's three list windows, all made by STATISTICS:
//   "Statistik" (1103)      records per part of the current transcription, counted from its
//                           database file read-only on a handle of its own; a part chosen is
//                           opened for entry
//   "Oversigt" docs (1104)  every transcription of the project base; OK shows its documentation,
//                           "Vælg" (or a double-click) makes it the current transcription
//   "Oversigt" users (1105) every registered user; the one chosen is shown on the user page
// VURN_LISTINIT sets caption and buttons of list dialogs 132 and 145 by the command that opened
// them (ListMode); the choices in them are served by VURN_SELECT (selection_list.h).
#include "platform/dialog_layer.h"

namespace vurn {

void STATISTICS(DialogRecord& dialog, int controlId, int eventKind);
void VURN_LISTINIT(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
