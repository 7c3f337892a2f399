#pragma once
// The table view (dialog 139): the records of the current group as the rows of a list, one
// column per chosen field, shown in place of the entry form. The user marks a range ("&Fra",
// "&Til", "&Reset"), opens one record ("&Enkelt post") or goes back ("Til&bage"); while it is
// shown TableMode is true and the current group is stored negated (-g).
//
// Row k (0-based) is the record with sequence number k+1; column 0 ("---") is the mark column,
// column i shows field TableColumns(g)[i-1]. Only each post's first block is read: values that
// continue past it show cut or empty. Column widths are remembered per field (ColumnWidths) and
// written with the names file.
#include <map>

#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

// The frame's table button (1065, CLICKED) while a data group is current: saves a record being
// proof-read (a failing check stays in the form), switches to the table and fills it.
void VURN_TABLE(DialogRecord& dialog, int controlId, int eventKind);
// INIT of dialog 139 (the list's style and the mark column) and of dialog 140 (the chooser).
void INIT_TABLE(DialogRecord& dialog, int controlId, int eventKind);
// The columns of group g's table; nothing before the table's INIT.
void BUILD_TABLE(int group);
// The rows of group g's table read through the store given, with the progress window "Jeg
// opbygger tabellen".
void FILL_TABLE(StoreState& store, int group);

// The width of each column the table shows now, by its field (the mark column is field 0).
std::map<int, int> shownColumnWidths();
// The columns after the mark column sized to their values (at least their headings), as the
// table opens with them; a column whose field is in `kept` has the width given there instead.
void fitColumnsToValues(const std::map<int, int>& kept = {});

}  // namespace vurn
