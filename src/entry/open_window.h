#pragma once
// Opening a group's file and making a group current. One database file is open at a time: the
// project base for the user and documentation groups, the transcription's own file for the data
// groups; opening a group of the other file closes the open one first
// (entry/commands/database_files.h).
//
// The first time a group is opened in a run its chain of records is checked (store/chain_check.h,
// under the progress window): a second record of group 1 and a second documentation record of
// the same transcription are deleted with a message, a broken chain end is mended with a
// message, and a wrong record count in the part head is corrected silently.
//
// Only the page a user goes to makes its group current (openWindow); the commands that read or
// write a group's records without showing its page (export, printing, extract, the imports)
// open its file with openGroupFile and leave the current group as it is:
//
//   openGroupFile(store, form.docGroup);                     // the project base, the group checked
//   appendRecordValues(store, form.docGroup, documentation); // written to the group named
#include "entry/commands/database_files.h"
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

// The file group g is stored in made the open database, the group's chain checked at its first
// opening in this run; the current group is not changed and no record is read.
void openGroupFile(StoreState& store, int group);
// Group g's current record read and shown in its field windows (its field texts emptied first);
// a group without a current record takes its last one; a data group with no record to show is
// no longer modified.
void showCurrentRecord(StoreState& store, int group);
// OPENWINDOW: makes group g current: its file opened (openGroupFile's check included), g the
// current group, its current record shown (showCurrentRecord).
void openWindow(StoreState& store, int group);

// Prepares, in child group g, the next child of the parent post given: after the last child of
// its run (mode appendChild), or its first child at the end of the group (mode firstChild).
void prepareNextChild(StoreState& store, int childGroup, std::int32_t parentPost);
// Before group g is left (another tab, or the entry view), what the user typed in its record is
// kept: a record changed with its mandatory fields filled is saved by its mode, a new record
// nobody typed into is dropped (droppedAppend := it was appended). False, with the message that
// says why, when the record can be neither saved nor dropped: g must stay current. In a file
// only shown nothing can be saved, as the user was told when it opened: what was typed over the
// record shown is left with it, and the group is left as it stands.
bool keepRecordOnLeaving(StoreState& store, int g, bool& droppedAppend);
// Prepares, in child group g, the next child of the parent group's current record (a person of
// the household shown last). Without a current parent record nothing is prepared and the user
// is told which record to type or choose first; false then.
bool prepareChildOfCurrentParent(StoreState& store, int childGroup);

// The tab change of CHANGETAB (entry_dispatchers.h), the tab control's SELCHANGE, which runs it
// on the installed store; the commands that select a tab themselves run it on theirs.
void changeTab(StoreState& store, int eventKind);

}  // namespace vurn
