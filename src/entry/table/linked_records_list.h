#pragma once
// The linked-records list (dialog 144): the run of child records (group SubListGroup) that
// belong to the current record of the parent group g-1, one row each, so that the user sees
// them while entering the parent and can jump to one. Its columns are the child's "X-nr" field
// (the child's place in its run) and its plain fields of at most 200 characters; only each
// post's first block is read. The callers set SubListGroup and SubListTitle (TableViewState)
// before showing it; its closing leaves the chosen child's place in LinkedRowChoice.
#include <string>

#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

// When the list is open: shown, and refilled for the current record of the parent group, under
// the title of its group + " for" and the parent record's naming values (read from its post).
void refreshLinkedRecords(StoreState& store);

// INIT (the columns and the layout), SIZECHANGE (the layout) and DESTROY (the choice taken,
// SubListView 0, SubListTitle "Deleted") of dialog 144.
void INIT_SUBLIST(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
