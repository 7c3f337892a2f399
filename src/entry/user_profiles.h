#pragma once
// The choice of a registered user from the selection list (dialog 223): SELECTUSER in
// entry_partner.h, here reading the project base through the store state given (a look-up
// typed in a data group reads it through a state of its own). The profiles themselves are
// looked up, prepared and saved by the commands of entry/commands/user_profiles.h.
#include <string>

#include "entry/commands/user_profiles.h"
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

bool selectUser(StoreState& store, const std::string& id, DialogRecord& list, int listControl);

}  // namespace vurn
