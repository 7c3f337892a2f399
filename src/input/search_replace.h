#pragma once
// Search and replace in the records of the current group (search_replace.cpp tells the order).
#include "store/store_state.h"

namespace vurn {

// The search keys of the key filter (F3, Ctrl+F, Ctrl+H; key is the virtual-key code): the field
// they were pressed in (0: none) and the search step armed. Always consumes (true).
bool searchKey(int key, bool shift, int field);
// Arms the search step (100 ms, FIND_TIMER); the latest arming wins.
void armSearchStep();
// The search step: the dialog of the key pressed, or the next hit of the last search (F3).
void FIND_TIMER();
// FIND_NEXT: one search step from the current field and record; true on a hit (selected in the
// form).
bool findNext(StoreState& store);
// What one REPLACE did to the values of the key field.
struct ReplaceCounts {
    int changed = 0;      // values replaced and saved
    int leftTooLong = 0;  // values left as they were: the replacement would make them longer than the field
};
// REPLACE: replaces the found text and saves the record, once or, with replaceAll, at every
// further hit up to the record where it began. It begins at the hit selected in the record shown,
// else at the next hit, else (no other record of the range holds one) in the record shown. A
// value the replacement would make longer than its field is never cut: it stays as it was and
// is counted.
ReplaceCounts replaceFound(StoreState& store, bool replaceAll);

}  // namespace vurn
