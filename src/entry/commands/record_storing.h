#pragma once
// Storing the record the user typed into the current group, and the checks before it.
//
//   ACCEPT_DATA: the mandatory-field check ("Manglende obligatoriske data - felt nr. " with the
//   field, whose window then gets the focus), an empty new record dropped, the field texts into
//   the record values ("Auto" fields without a trailing "*"), WRITE_DATA by the group's
//   EditMode when the record was changed, the parent's link after a first child, the next child
//   started at once after a child, the documentation updated from record 1 of group 1, and the
//   previous values kept.
#include <cstdint>

#include "core/form_definition.h"
#include "entry/editing/edit_modes.h"
#include "store/store_state.h"

namespace vurn {

// Copies the changed field texts of group g into the record values and finds the first empty
// mandatory field (field receives it, 0 when none). True when none is missing or the record is
// empty (the group's EmptyRecord flag tells which). g <= 0: true, nothing else.
bool checkObligatoric(StoreState& store, int group, int& field);

// "Manglende obligatoriske data - felt nr. " with the field's number and label, and the focus
// into that field (and LastFieldFocus, so that it comes back there).
void reportMissingField(int group, int field);

// The accept routines' rule for a record left empty: nothing is saved, and a new record of group
// g (append mode) is given up, the group back to browsing. True when the record is empty, and the
// routine then accepts without a save.
bool acceptEmptyRecord(int group);

// Appends the values (field f at values.at(f)) as a new record of group g of the open database,
// without any check or window: the imports and the extract build new records this way. True
// when the record is stored; the store's status word tells why not.
bool appendRecordValues(StoreState& store, int group, const FieldValues& values);

// The saves of the current group's record with the store's current values, for the window's
// own steps (WRITERECORD, WRITE_DATA): writeCurrentRecord(store, status, 0) appends, -X inserts
// before the post in block X, X writes over it; writeData saves as the group's edit-mode letter
// says, at the group's current post. A saved record is no longer modified. The store is told
// the group: the current group of the entry window.
void writeCurrentRecord(StoreState& store, std::int32_t& status, std::int32_t n);
// writeCurrentRecord(store, store.ioStatus, n) of group g, whichever group the window shows;
// true when the record is on the disk.
bool writeGroupRecord(StoreState& store, int group, std::int32_t n);
void writeData(StoreState& store, std::int32_t& status, RecordMode mode);

// The field texts of group g into the record values as the entry saves them: each without its
// trailing blanks, an "Auto" field without a trailing "*" (its window too), and one value for
// each field of the group. A command that changes a field of a record READ_DATA read (whose
// values hold one more, empty, for the NUL that ends the stored text) saves these, so the record
// on the disk holds what the entry's own save would write.
void takeFieldTexts(StoreState& store, int group);

// ACCEPT_DATA. True: saved, or nothing to save; the caller may leave the record. False: a
// mandatory field is empty (told, focused) or the store failed; the record stays as it is,
// still modified.
bool acceptData(StoreState& store);

}  // namespace vurn
