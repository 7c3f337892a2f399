#pragma once
// The start page's commands (dialog 142, whose dispatcher VURN_SETUP in entry_dispatchers.h runs
// them on the installed store) and the opening of the current transcription in the entry form.
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

// What VURN_SETUP does (entry_dispatchers.h tells its commands), on the store given.
void startPageCommand(StoreState& store, DialogRecord& dialog, int controlId, int eventKind);

// "&Indtastning etc." (1016) and "Korrektur" (1151): the parts in use from the documentation,
// the tabs rebuilt when asked for, the group of the selected tab current, group 1 kept in step
// with the documentation, every later group in proof-reading ('K') for "Korrektur", the names
// file loaded, the tab change run as if the user had selected the tab.
void openTranscription(StoreState& store, DialogRecord& calling, bool proofReading);

}  // namespace vurn
