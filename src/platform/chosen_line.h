#pragma once
// The line the user chose in a list control: the only line of a list of one (chosen without a
// click), else the selected line. The list dialogs take it when a line is clicked or
// double-clicked and when a button ends them.
//
//   const ChosenLine chosen = chosenListLine(dialog, 1057, 200);
//   // chosen.index 3, chosen.text the third line blank-padded to 200 characters;
//   // nothing chosen: index 0 and 200 blanks
#include <cstddef>
#include <string>

#include "platform/dialog_layer.h"

namespace vurn {

struct ChosenLine {
    int index = 0;     // its number in the list (1-based; 0: none chosen)
    std::string text;  // the line, blank-padded or cut to the width asked for; all blanks: none
};

ChosenLine chosenListLine(DialogRecord& dialog, int listId, std::size_t width);

}  // namespace vurn
