#pragma once
// The check of a group's chain of records at the group's first opening in a run (beside
// LISTCHECK, which checks one run of children). The group's part is walked from its head's first
// post to the end marker:
//   - group 1 holds one record: a second post is an internal error, deleted with a warning;
//   - the documentation group holds one record per transcription: a later post naming a
//     transcription already seen is deleted with a warning;
//   - a post whose next link is neither a post block nor the part's end marker (-(part + 1)) is
//     given the end marker and the walk ends there, with a warning;
//   - a post whose next link names a post of another part's list, or a block that is no post (a
//     continuation or a free block), is given the end marker in the same way: the walk never
//     goes on into another part, so nothing of that part is deleted, counted or written; and
//     before a deletion the rest of the list is made to end in its part, as the deletion
//     follows it on. A head that names such a block stops the walk before it, and nothing is
//     written (the whole-file check finds where the part's own posts lie);
//   - the head's record count is set to the posts walked, silently.
// After a deletion the walk starts over at the head; a deletion that fails is told and the walk
// goes on. The warnings go out as they are met (WARN), the deletion's own messages with them.
//
//   part 3 of 4 holds posts 6 -> 7 -> 8, 8's next is 0, the head's n_seq 2:
//   8's next becomes -4 ("Slutmarkering repareret"), n_seq 3
#include "store/store_state.h"

namespace vurn {

// How far the walk has come; the caller draws it as it likes (at what pace, in which window).
class ChainCheckProgress {
public:
    virtual ~ChainCheckProgress() = default;
    // Called at every post walked: `walked` posts of the `total` the head counts. A walk that
    // starts over after a deletion counts from 1 again.
    virtual void walked(int walked, int total) = 0;
};

// The part of the open file whose chain the check of group g walks; 0 when the group names no
// part of the open file (nothing to check).
int chainCheckPart(const StoreState& store, int group);

// The check of group g's chain in the store's open file, as above. Sets the group's record
// count (cursor) to the posts walked. Returns when the walk is through; nothing happens when
// chainCheckPart gives 0.
void checkGroupChain(StoreState& store, int group, ChainCheckProgress& progress);

}  // namespace vurn
