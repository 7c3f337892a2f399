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

namespace vurn {

// Copies the changed field texts of group g into the record values and finds the first empty
// mandatory field (field receives it, 0 when none). True when none is missing or the record is
// empty (the group's EmptyRecord flag tells which). g <= 0: true, nothing else.
bool CHECKOBLIGATORIC(int group, int& field);

// "Manglende obligatoriske data - felt nr. " with the field's number and label, and the focus
// into that field (and LastFieldFocus, so that it comes back there).
void reportMissingField(int group, int field);

// True: saved, or nothing to save; the caller may leave the record. False: a mandatory field
// is empty (told, focused) or the store failed; the record stays as it is, still modified.
bool ACCEPT_DATA();

// The check and completion of field f of group g when it is left (update_field.cpp): the text
// cut to the field's length (with the warning "Teksten er for lang - alt efter * droppes"),
// then the one rule the field's type code and keyword choose (entry/rules/field_frame.h), the
// window showing its result, and the remember step. nextField is raised by a parish look-up
// to the last field it filled. interactive: the keyboard left the field (the data folder may
// then be chosen in a dialog). True: the focus may leave the field; false: it stays.
bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive);

}  // namespace vurn
