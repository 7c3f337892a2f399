/*
 * Finds the installed store and a group's part: with 5 data groups, group 7 is part 2.
 */
#include "store/store_state.h"

#include "core/installed_state.h"

namespace vurn {

StoreState& storeState() { return installed<StoreState>(); }

int partOfGroup(const FormDefinition& form, int group) {
    return group > form.dataGroupCount ? group - form.dataGroupCount : group;
}

}  // namespace vurn
