#pragma once
// The user profiles: posts of the user part of the project base, entered on the user page (the
// fields of the group tagged "-USER-"). The current user is identified by a 6-character id.
//
//   lookupUser(store, "AMB")  the profile AMB shown on the page (while the page holds a new
//                             profile, a found id is taken: the page is emptied) (LOOKUPUSER)
//   setupUser(store)          the page prepared when the start page opens it (SETUP_USER)
//   acceptUser(store)         the page checked and saved; a missing id is made from the name's
//                             initials (ACCEPT_USER)
//
// The window half calls them with the store its callback holds. A registered user is picked
// from the selection list (dialog 223) by selectUser (entry/user_profiles.h).
#include <string>
#include <vector>

#include "store/store_state.h"

namespace vurn {

// The project base is read through the store state given: a look-up typed in a data group reads
// it through a state of its own, while the transcription's file stays open in the program's.
bool lookupUser(StoreState& store, const std::string& id);
void setupUser(StoreState& store);
bool acceptUser(StoreState& store);

// The ids of the stored profiles, in order (8 characters each, as a profile is identified).
std::vector<std::string> storedUserIds(StoreState& store);

}  // namespace vurn
