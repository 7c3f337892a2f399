#pragma once
// Every dialog of the program and every callback registered for it. The start page (142) is
// loaded and wired first (loadStartPage); DIALOG_SETUP then loads what the start needs besides,
// wires it, shows the frame and creates the pages inside it; the windows hidden at the start
// (setUpHiddenWindows) and the dialogs that only a command opens (setUpUnshownDialogs) come
// last, once the start page is on the screen. A template that cannot be loaded or a window
// that cannot be made ends each with false.
#include <string>
#include <string_view>

#include "app/shell/shell_state.h"

namespace vurn {

// Loads the start page and registers its 18 callbacks.
bool loadStartPage(ShellState& shell);

// showCommand: how the frame is shown (1 normal, 3 maximised); iconName: the program's icon
// ("VURN_CENA"), which every window of the program shows. Afterwards the frame is shown with the
// start page and the user and documentation pages inside it, hidden; the entry form is built
// into the tab host (the tab host's INIT), the import page's fields left waiting for their page.
bool DIALOG_SETUP(int showCommand, std::string_view iconName, ShellState& shell);

// The windows that stay hidden at the start: the import page, the table view, its column
// chooser and the popup remember list inside the frame (stacked among its pages as before), the
// remark editor and the image strip as windows of their own. Loaded, wired and made, hidden;
// after DIALOG_SETUP and VURN_INIT. The import page's fields come next (buildWaitingDataPages),
// and then the layout of the pages made now (layOutPagesMadeLater).
bool setUpHiddenWindows(ShellState& shell);

// The dialogs that a command opens and the start touches nowhere: the transcriber, the import
// rules, the font size, the about box, the lists, the selection, backup, parts, stop and help
// dialogs, the export choices, the query, printing (its margin spins set from the print state)
// and the search dialogs; loaded and wired, no window yet.
bool setUpUnshownDialogs(ShellState& shell);

// Stops the entry form's timers and releases every dialog record: the group pages first, the
// frame last.
void releaseDialogs(ShellState& shell);

}  // namespace vurn
