#pragma once
// Every dialog of the program and every callback registered for it. The start page (142) is
// loaded and wired first (loadStartPage); DIALOG_SETUP then loads all other dialogs, wires them,
// shows the frame and creates the hidden windows, most of them inside the frame. A template that
// cannot be loaded or a window that cannot be made ends it with false.
#include <string>
#include <string_view>

#include "app/shell/shell_state.h"

namespace vurn {

// Loads the start page and registers its 18 callbacks.
bool loadStartPage(ShellState& shell);

// showCommand: how the frame is shown (1 normal, 3 maximised); iconName: the program's icon
// ("VURN_CENA"), which every window of the program shows. Every fixed dialog but the modal ones
// and 144 has a window afterwards, hidden except the frame; the entry form is built into the
// tab host and the user, documentation and import pages (the tab host's INIT).
bool DIALOG_SETUP(int showCommand, std::string_view iconName, ShellState& shell);

// Stops the entry form's timers and releases every dialog record: the group pages first, the
// frame last.
void releaseDialogs(ShellState& shell);

}  // namespace vurn
