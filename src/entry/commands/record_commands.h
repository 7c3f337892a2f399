#pragma once
// The record commands of the entry window that need no window of their own: they read and show
// records through the store and reach the field windows and the navigation row through the
// installed EntryWindows port (entry_windows.h). The commands that still open dialogs, pages or
// the image strip are in entry/record_commands.h, which includes this header.
//
// Moving to another record while a new, inserted or corrected record holds what the user typed
// asks first whether to save it; only "Af&bryd" drops it without a question.

#include "store/store_state.h"

namespace vurn {

// The navigation buttons and the record-number box: record s of the current group (clamped to
// 1..count) read and shown, after the record the user typed is settled (a failed save stays).
// The documentation record shown becomes the current transcription's; any other record's image
// is followed by the strip, a child record's parent becomes its group's current record, the
// linked-records list follows, and the field that had the focus keeps it.
void goToRecord(StoreState& store, int s);
// "&Indsæt": a new record prepared before the current record of the current group, which moves
// one on when it is saved (a child record before it, in the same parent's run); a changed record
// is saved first. On the start page (no group) it opens the entry of a documented transcription.
// Nothing happens outside browsing, in an empty group and in group 1.
void insertCommand(StoreState& store);
// "&Ret": the current record of the current group opened for correction (its texts as they
// stand are what a correction is compared with), the focus back in the field that had it. On a
// project page the page's own "&Ret" runs first.
void changeCommand(StoreState& store);
// "&Ny" moves the image reference of group g's new record (its first "AOopsl" field after field
// 1) 50 pixels down the page, and the strip's stored position with it; a reference without a
// position stays as it is.
void advanceImageReference(int group);
// "Slet": the current record of the current group deleted after the question (default "Nej"),
// the record before it shown. Nothing happens outside browsing, in an empty group and in group 1
// (the main window holds a single record).
void deleteCommand(StoreState& store);

// True when a proof-reader changed a field of group g's record from what the file holds.
bool proofReadingCorrected(int group);
// True when the fields of the current group's pending record differ from what they started with.
bool pendingRecordTyped(int group);
// A new or inserted record of group g that the user has not typed into is left unsaved, as
// "Af&bryd" leaves it: the record it was begun at is shown again. Its starting texts (a counted
// number, remembered places, the census year) are the program's, not the user's. False, and
// nothing done, when g holds no such record.
bool dropUntypedNewRecord(StoreState& store, int group);

// Proof-reading: each field whose text differs from the stored value asks whether the
// correction is to be saved; a yes saves the record and ends the comparison. False when the
// save failed: the correction stays on screen, and the command that left the record stops.
bool offerProofReadingCorrections(StoreState& store, int group);
// A pending record the user typed into is saved or dropped as the user answers; false when the
// user wants it saved and the save failed (the record stays). Group g is browsed afterwards.
bool settlePendingRecord(StoreState& store, int group);
// Record s of group g read and shown (clamped to 1..count); an empty group shows blank fields.
void readShown(StoreState& store, int group, int s);
// "Af&bryd" on the documentation page (group d): a new record begun with "&Ny" is dropped and
// the transcription that was current then is shown and current again, with its own data folder;
// a correction is dropped and the record read again. E1845 current and shown, "&Ny", "Af&bryd":
// E1845 is shown and current, whichever record is last in the project base.
void dropDocumentationPageEdit(StoreState& store, int d);

}  // namespace vurn
