#pragma once
// SELECTUSER: the choice of a registered user from the selection list (dialog 223), reading the
// project base through the store state given (a look-up typed in a data group reads it through
// a state of its own). The profiles themselves are looked up, prepared and saved by the
// commands of entry/commands/user_profiles.h.
#include <string>

#include "entry/commands/user_profiles.h"
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

// id: the current user id, blank. True when an id was chosen (it becomes the current user id).
bool selectUser(StoreState& store, const std::string& id, DialogRecord& list, int listControl);

}  // namespace vurn
