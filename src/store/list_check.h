#pragma once
// LISTCHECK: the cross references between a child post and its parent post. The children of
// one parent lie next to each other in the child part, in one run; each child names its parent
// in lk_x and its place in the run in nr_x, and the parent names its first child in lk_x and
// the number of children in nr_x. The check finds the run around one child, numbers it 1, 2,
// 3, ..., and makes the parent agree with it.
//
//   run of three children with nr_x 1, 1, 3  ->  1, 2, 3; the parent gets lk_x = first, nr_x = 3
#include <cstdint>

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// Checks the run of child post `post`. result.parent is the parent the caller knows (0 or less:
// take it from the child); first, last, parent, parentSeq and count are the outputs. Nothing
// happens when post <= 0. A child without any parent gives count 0. The two warnings (a wrong
// parent cut off, a first-child link corrected) name group titleGroup and go to notices.
Status listCheck(StoreState& store, std::int32_t post, int titleGroup, ListCheckResult& result, Notices& notices);

// listCheck's upper contract: the status word in store.ioStatus, the notices shown.
void listCheckAndReport(StoreState& store, std::int32_t post, int titleGroup, ListCheckResult& result);

}  // namespace vurn
