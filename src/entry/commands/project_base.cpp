/*
 * Saves a project page by moving its window texts through the length check into the store's
 * current values and writing them as one record.
 */
#include "entry/commands/project_base.h"

#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/record_storing.h"
#include "entry/rules/field_frame.h"
#include "store/write_record.h"

namespace vurn {

bool storeProjectPage(StoreState& store, int group, bool asNew) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        const WorkText work = cutOverLength(fieldText(group, f), def.field(group, f).fieldLength);
        // The window gets the shortened text too, so that screen and record agree.
        if (!work.warning.empty()) {
            WARN(work.warning);
            setFieldText(group, f, work.text);
        }
        store.values.current.at(f) = work.text;
    }
    store.values.currentCount = fieldCountOf(group);
    GroupCursor& cursor = store.cursors.at(group);
    // 0 appends; a failed write returns before the edit mode changes.
    if (!writeGroupRecord(store, group, asNew ? 0 : cursor.currentPost)) return false;
    entry.EditMode.at(group) = RecordMode::browse;
    return true;
}

}  // namespace vurn
