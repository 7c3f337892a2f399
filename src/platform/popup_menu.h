#pragma once
// A popup menu shown at a point of the screen until the user chooses an item or dismisses it.
// An item's text may hold a tab: what follows it stands in the menu's right-aligned column.
//
//   trackPopupMenu({{1231, "V\xE6lg:\tRibe"}, {1232, "Slet:\tRibe"}, {1233, "Tilbage"}}, at, owner)
//   -> 1232 when the user chose "Slet:", 0 when the menu was dismissed
#include <QPoint>
#include <string>
#include <vector>

#include "platform/window_handles.h"

namespace vurn {

struct MenuItem {
    int id = 0;
    std::string text;  // cp1252
};

// Shows the menu with its top-left corner at the screen point (owner: the window it belongs to)
// and returns the id of the chosen item, 0 when none was chosen.
int trackPopupMenu(const std::vector<MenuItem>& items, QPoint screenPoint, WindowHandle owner);

}  // namespace vurn
