#pragma once
// The selection list, dialog 223 ("Vælg fra listen"): the user profiles to pick from
// (SelectMode "User", with the buttons "Ny bruger" and "Anonym Import") or the parishes of a
// look-up (any other mode, without them). Whoever fills list 1057 sets SelectMode and runs the
// dialog; afterwards the result is the button that ended it (1 also for a double-click on a
// line), and EntryState's chosenLine and chosenIndex hold the line chosen.
#include "platform/dialog_layer.h"

namespace vurn {

// The part of VURN_SELECT that serves dialog 223: INIT, OK (1), "Ny bruger" (4), "Anonym Import"
// (30016) and a double-click in the list.
void VURN_SELECT_SELECTIONLIST(DialogRecord& dialog, int controlId, int eventKind);
// The part of VURN_SELECT that serves list dialogs 132 and 145: OK (1), "V\xE6lg" (3) and a
// double-click end the dialog with the chosen line; choosing a line captions and enables the
// buttons by ListMode (the command that filled the list).
void VURN_SELECT_LISTCHOICE(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
