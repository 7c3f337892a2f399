#pragma once
// The in-memory index of each part's list (PartIndex in store_state.h): built at the open by a
// walk that changes nothing, used by READ_DATA and the writers instead of their walks while it
// is trusted, and kept right by every change of a list.
#include <cstdint>

#include "core/status.h"
#include "store/block_io.h"
#include "store/store_state.h"

namespace vurn {

// Walks part p from its head along next and records its posts. The index is trusted only when
// that way is sound: every link names a post block of the file, no block comes twice, and the
// last next is not positive. (The prev links play no part: the index, not they, finds a post's
// predecessor.) Posts whose stored seq-# differs from their position are noted, for the reads
// to renumber. An I/O error is returned; damage just leaves the index untrusted.
Status buildPartIndex(const BlockStore& blocks, int part, PartIndex& index);

// A read through the index of the post at position k: every post up to k whose stored seq-#
// differs from its position gets its position, as a walk to it would have numbered them (a part
// stored 1, 2, 5, 6 reads back 1, 2, 3, 4 after its fourth post was read).
Status renumberUpTo(const BlockStore& blocks, PartIndex& index, std::int32_t k);
// The writers renumbered every post from `position` on: those are numbered right now.
void renumberedFrom(PartIndex& index, std::int32_t position);

// Builds the index of every part of the open file.
void buildAllPartIndexes(OpenDatabase& db);

// Makes part p's index trusted again by a new walk when it is not (and the last walk did not
// find the list damaged); true when it is trusted.
bool ensurePartIndex(OpenDatabase& db, int part);
// After a change of part p's list that the index did not follow: the next use walks it again.
void forgetPartIndex(OpenDatabase& db, int part);

// The sequence number of the post in block b by the index, 0 when it is not there. hint is
// where the caller expects it (the cursor's seq, the post's stored seq-#; 0 for none): when the
// index holds the block there, no search is needed.
std::int32_t indexedSequence(const PartIndex& index, std::int32_t block, std::int32_t hint = 0);

// Where a post stands in its part's list, found without changing anything: from the index when
// it is (or can be made) trusted, else by a bounded walk along the next links from the head.
struct ListPlace {
    std::int32_t predecessor = 0;  // block of the post before it, or the part head (p+1) when it is first
    std::int32_t seq = 0;          // its position, 1-based
};
// Status::corruption when the post is not in the part's list as the next links give it. hint
// as for indexedSequence.
Status locateInPart(OpenDatabase& db, int part, std::int32_t post, ListPlace& place, std::int32_t hint = 0);

}  // namespace vurn
