#pragma once
// The table view's column chooser (dialog 140): two lists, the available fields (1127) and the
// chosen ones in column order (1126), as entries "nn label"; "Kopi" fields are never offered.
// "Alle", "Anbefalede" (the definition's default columns) and "Obligatoriske" refill the lists
// by rule; "Anvend" makes the chosen list the group's TableColumns and rebuilds the table;
// "Kassér" leaves the choice as it was. The four move flags of TableViewState tell the mouse
// filter which arrows are active.
#include "platform/dialog_layer.h"

namespace vurn {

// INIT of dialog 140, and its showing by "Felt&opsætning": the flags cleared, and while the
// table is shown both lists filled, the chosen one in the current column order.
void initColumnChooser(DialogRecord& dialog);

}  // namespace vurn
