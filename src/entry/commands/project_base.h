#pragma once
// Storing the page of a project group (the user or the documentation page); the walk of a
// project part is in project/project_walk.h.
#include <cstdint>
#include <functional>
#include <string>

#include "entry/project/project_walk.h"
#include "store/block_format.h"
#include "store/store_state.h"

namespace vurn {

// Stores the page of project group g (the user or documentation page) as its current values:
// each field's text cut to the field's length (with the warning "Teksten er for lang - alt efter
// * droppes"), then appended (asNew) or written over the group's current post. True when the
// store wrote it; the page then holds a stored record again (browse, not modified).
bool storeProjectPage(StoreState& store, int group, bool asNew);

}  // namespace vurn
