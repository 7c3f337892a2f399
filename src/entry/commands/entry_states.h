#pragma once
// The installed states the commands of the start page and the entry window share (entry_state.h
// holds the entry window's own), and what they ask of the entry form's definition and of the
// store's counts.
//
//   fieldCountOf(2) == 14       // group 2 of the definition has 14 fields
#include "core/form_definition.h"
#include "entry/entry_state.h"

namespace vurn {

EntryState& entryState();
// The entry form's definition, read once at start (installed next to the shell's state).
FormDefinition& formDefinition();

// The field count of group g (0 for a group outside the definition).
int fieldCountOf(int group);
// True for the user and the documentation group (the pages kept in the project base).
bool isProjectGroup(int group);
// True for a data group with a parent (its group link is negative).
bool isChildGroup(int group);
// The group's record count and sequence number as the store keeps them (0 outside 1..50).
int recordCountOf(const StoreState& store, int group);

}  // namespace vurn
