#pragma once
// NEW_DATA: prepares the current group's form for a new record before the user types it. It
// sets the EditMode that tells the later save where the record goes and gives each field its
// starting text by its keyword (editing/new_record.h): the sequence number, a counter one up,
// the previous record's text kept, the links to the parent, a copied value, or nothing. The
// first field the user types gets the focus. A new record counts as not modified.
//
//   newData(store, status, count + 1, 0, 0, RecordMode::append)       a new record after the last one
//   newData(store, status, 4, parentSeq, 2, RecordMode::appendChild)  the second child of a parent, as record 4
#include <cstdint>

#include "entry/editing/edit_modes.h"
#include "store/store_state.h"

namespace vurn {

// status: the I/O status of the reads made here. seq: the new record's sequence number.
// parentReference and linkNumber fill "X-ref" and "X-nr" fields (0 when not linked).
void newData(StoreState& store, std::int32_t& status, std::int32_t seq, std::int32_t parentReference,
             std::int32_t linkNumber, RecordMode mode);

}  // namespace vurn
