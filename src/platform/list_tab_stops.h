#pragma once
// Tab stops of a list box. Its entries are lines whose columns are separated by TAB characters;
// with tab stops set, column k+1 starts at stop k, given in dialog template units (a quarter of
// the average character width of the list's font), as the classic list boxes lay them out.
//
//   setListTabStops(dialog, 1057, {20, 250});
//   DLGSETTEXT(dialog, 1057, " 1\t/data/12345678.vd1\t 3-oct-2013 14:05", APPEND);
#include <vector>

#include "platform/dialog_layer.h"

namespace vurn {

// False when the dialog has no list control of that id.
bool setListTabStops(DialogRecord& dialog, int controlId, const std::vector<int>& dialogUnits);
// The tab stops set on a list (dialog units), empty when none.
std::vector<int> listTabStops(const DialogRecord& dialog, int controlId);

}  // namespace vurn
