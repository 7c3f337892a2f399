#pragma once
// Changes of single link words outside a save: the cross links between parent and child posts,
// the end marker of a part's list, and a part's count. Each is one block write per block
// changed, made durable by a sync before the routine returns ok, so a caller that goes on
// after an ok never leaves a change that a power cut could still take back.
//
// A block is written only when it has the shape its word belongs to: a cross link or an end
// marker only into a post's first block (never into a continuation or a free block that a
// damaged link may name), a count only into a part head. Words other than the ones named stay
// as the file holds them: each block is read anew just before it is written.
//
//   writeCrossLinks(db, {{child, parent, 2}, {parent, firstChild, 2}});   // a run of two children
//   markEndOfList(db, 1, 9);                                              // post 9 ends part 1
//   writePartCount(db, 1, 14);                                            // part 1 holds 14 posts
#include <cstdint>
#include <vector>

#include "core/status.h"
#include "store/store_state.h"

namespace vurn {

// One post's cross link. In a child part: the post's parent post and its place among the
// parent's children (1, 2, ...). In a parent part: its first child and its number of children.
struct CrossLink {
    std::int32_t post = 0;    // the post's first block
    std::int32_t link = 0;    // lk_x
    std::int32_t number = 0;  // nr_x
};

// Writes each post's lk_x and nr_x in the order given (a post that holds them already is not
// written again), then syncs once. The posts the links name are on the disk already (every
// save ends synced), so whatever part of the links a power cut keeps, each post names its old
// or its new partner and no link names a block not yet written. Stops at the first link it
// cannot write: a block that is no post's first block (nothing is written there), or a failed
// read or write; the links before it are written.
Status writeCrossLinks(OpenDatabase& db, const std::vector<CrossLink>& links);

// Ends part `part`'s list at post b, whose next names no post of the part: its next becomes
// the part's end marker -(part+1), and the file is synced.
Status markEndOfList(OpenDatabase& db, int part, std::int32_t b);

// Sets part `part`'s count of posts (n_seq) to the number counted along its list, and syncs.
// The working copy of the head is the head as read, with the new count.
Status writePartCount(OpenDatabase& db, int part, std::int32_t count);

}  // namespace vurn
