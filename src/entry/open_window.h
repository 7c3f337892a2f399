#pragma once
// Making a group current. One database file is open at a time: the project base for the user
// and documentation groups, the transcription's own file for the data groups; making a group of
// the other file current closes the open one first. A file is created only when it does not
// exist; an existing file that cannot be opened is never replaced.
//
// The first time a group is made current in a run its chain of records is checked (with the
// progress window): a second record of group 1 and a second documentation record of the same
// transcription are deleted with a message, a broken chain end is mended with a message, and a
// wrong record count in the part head is corrected silently.
#include <optional>
#include <string>

#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

void OPENWINDOW(int group);

// The project base made the open database (opened, or created when it does not exist); true
// when it is open afterwards.
bool openProjectBase();
// The same in the store state given (a look-up aside in the project base has its own).
bool openProjectBase(StoreState& store);
// The current transcription's file made the open database, in the same way; false (with a
// message) when its number cannot name a file in the data folder, or without one when no
// transcription is chosen or the file cannot be opened.
bool openTranscriptionFile();
// The current transcription's database file path, when its number can name a file.
std::optional<std::string> transcriptionFile();

// Prepares, in child group g, the next child of the parent post given: after the last child of
// its run (mode appendChild), or its first child at the end of the group (mode firstChild).
void prepareNextChild(int childGroup, std::int32_t parentPost);
// Before group g is left (another tab, or the entry view), what the user typed in its record is
// kept: a record changed with its mandatory fields filled is saved by its mode, a new record
// nobody typed into is dropped (droppedAppend := it was appended). False, with the message that
// says why, when the record can be neither saved nor dropped: g must stay current.
bool keepRecordOnLeaving(int g, bool& droppedAppend);
// Prepares, in child group g, the next child of the parent group's current record (a person of
// the household shown last). Without a current parent record nothing is prepared and the user
// is told which record to type or choose first; false then.
bool prepareChildOfCurrentParent(int childGroup);

}  // namespace vurn
