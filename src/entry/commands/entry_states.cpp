/*
 * Gives the commands the installed entry state and form definition, and answers questions about
 * groups with range checks, so that a group number outside the definition yields 0 or false.
 */
#include "entry/commands/entry_states.h"

#include <algorithm>

#include "core/installed_state.h"
#include "store/store_state.h"

namespace vurn {

EntryState& entryState() { return installed<EntryState>(); }
FormDefinition& formDefinition() { return installed<FormDefinition>(); }

int fieldCountOf(int group) {
    const FormDefinition& def = formDefinition();
    if (group < 1 || group > std::min(def.groupCount, kMaxGroups)) return 0;
    // Clamped so that loops from 1 to this count stay within kMaxFields.
    return std::clamp(def.group(group).fieldCount, 0, kMaxFields);
}

bool isProjectGroup(int group) {
    const FormDefinition& def = formDefinition();
    // Without the first test, group 0 would match a page group the definition leaves at 0.
    return group > 0 && (group == def.docGroup || group == def.userGroup);
}

bool isChildGroup(int group) {
    const FormDefinition& def = formDefinition();
    return group >= 1 && group <= std::min(def.groupCount, kMaxGroups) && def.group(group).groupLink < 0;
}

int recordCountOf(const StoreState& store, int group) {
    if (group < 1 || group > kMaxGroups) return 0;
    return store.cursors.at(group).recordCount;
}

}  // namespace vurn
