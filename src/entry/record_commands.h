#pragma once
// The entry window's record commands, pressed by the frame's buttons, the keys and the program
// itself (VURN_APPLY in entry_dispatchers.h dispatches them, on the store it hands them): the
// navigation buttons and the record-number box, "&Ny", "&Indsæt", "Slet", "&Ret", "&Gem" and
// "Til&bage" / "Af&bryd". Each command updates the navigation row last.
//
// A command that a button of the row would not allow does nothing when a key presses it
// ("Slet" and "&Indsæt" outside browsing). Going to a record, "&Indsæt", "&Ret", "Slet" and the
// settling of a record the user typed need no window: they are in entry/commands/record_commands.h.
#include "entry/commands/record_commands.h"
#include "platform/dialog_layer.h"

namespace vurn {

void newRecordCommand(StoreState& store, int eventKind);
void saveCommand(StoreState& store, DialogRecord& dialog, int eventKind);
void backCommand(StoreState& store);
// "Gå til" of the linked-records list: the list closed and the child chosen in it (the first
// when none) shown: of the current record on the linked group's tab, or, when the current
// group is the child group, of the same parent record.
void goToLinkedRecords(StoreState& store);
// The frame's hidden "Setup": the start page instead of the entry window, with the record row's
// buttons and "Stop kontrol" hidden and disabled. The record being typed is kept first as a tab
// change keeps it (saved when its mandatory fields are filled, dropped when nothing was typed);
// when it can be neither, the entry window stays with the message that says why.
void leaveEntryView(StoreState& store);

}  // namespace vurn
