#pragma once
// Tab stops of a list box. Its entries are lines whose columns are separated by TAB characters;
// with tab stops set, a column starts at the first stop that lies past the end of the column
// before it (stops are given in dialog template units, a quarter of the average character width
// of the list's font), as the classic list boxes expand a tab. A column that ends past the last
// stop is followed by the next one after a character's room, so columns never cover each other.
//
//   setListTabStops(dialog, 1057, {20, 250});
//   DLGSETTEXT(dialog, 1057, " 1\t/data/12345678.vd1\t 3-oct-2013 14:05", APPEND);
#include <vector>

#include "platform/dialog_layer.h"

class QFontMetrics;
class QString;

namespace vurn {

// False when the dialog has no list control of that id.
bool setListTabStops(DialogRecord& dialog, int controlId, const std::vector<int>& dialogUnits);
// The tab stops set on a list (dialog units), empty when none.
std::vector<int> listTabStops(const DialogRecord& dialog, int controlId);
// The pixel width a tab-separated line takes when drawn with those stops and that font.
int tabbedLineWidth(const QString& line, const std::vector<int>& dialogUnits, const QFontMetrics& metrics);
// Makes the dialog as wide as its list needs to show every column of its widest line without
// scrolling sideways: never narrower than its template, never wider than the screen it is on
// (a longer line then scrolls). The documentation overview's "Indtaster" and "Periode" lie past
// the template's width.
void fitDialogToWidestLine(DialogRecord& dialog, int controlId);

}  // namespace vurn
