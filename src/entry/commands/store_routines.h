#pragma once
// READ_DATA, DELETE_DATA and LISTCHECK as the entry window calls them: on the group the window
// shows, as WRITE_DATA saves its record. The store takes the group as an argument; code that
// means a particular group (an import, the export, a page it opens) calls the store with that
// group instead (readDataAndReport, deleteDataAndReport, listCheckAndReport), whichever group
// the window shows.
//
//   READ_DATA(store.ioStatus, 7);  // record 7 of the current group, shown in its page
#include <cstdint>

namespace vurn {

// Record seq of the current group read and shown; status 0 when found. A current group that
// is none (0) or the table view (negative) reads nothing and is told ("ingen gruppe er valgt").
void READ_DATA(std::int32_t& status, std::int32_t seq);
// Record seq of the current group deleted with its children; true when it is gone.
bool DELETE_DATA(std::int32_t seq);
// The run of children around child post `post`; the warnings name the current group.
void LISTCHECK(std::int32_t post, std::int32_t& first, std::int32_t& last, std::int32_t& parent,
               std::int32_t& parentSeq, std::int32_t& count);

}  // namespace vurn
