/*
 * Prepares the current group's form for a record that has no stored counterpart yet. It first
 * fetches what the new texts depend on, then makes one pass over the fields and writes a starting
 * text by each keyword's rule, and sets the cursor, the edit mode and a snapshot of the texts
 * last. That order matters, because the pass still needs the old window texts and posts. A later
 * save relies on the state left here.
 */
#include "entry/commands/new_data.h"

#include "core/installed_state.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/editing/new_record.h"
#include "store/read_record.h"

namespace vurn {

void newData(StoreState& store, std::int32_t& status, std::int32_t seq, std::int32_t parentReference,
             std::int32_t linkNumber, RecordMode mode) {
    EntryState& entry = entryState();
    const int g = entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return;
    GroupCursor& cursor = store.cursors.at(g);
    // Counted and kept fields build on the text in the window, so an append starts by reading the
    // last record: with 7 records, record 7 is read whichever one was shown.
    if (mode == RecordMode::append && cursor.recordCount > 0) readDataAndReport(store, status, g, cursor.recordCount);
    // The post that "prev  " copies read from, fetched while the cursor still stands at the old
    // record.
    const std::int32_t previousPost = postBeforeNewRecord(store, formDefinition(), g, mode);
    store.values.current.fill(std::string());
    const FormDefinition& def = formDefinition();
    bool first = true;
    auto takeFocus = [&](int f) {
        focusField(g, f);
        first = false;
    };
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        const std::string& keyword = def.field(g, f).keyword;
        switch (newFieldRule(keyword)) {
            case NewFieldRule::Sequence:
                setFieldText(g, f, decimal(seq));
                break;
            case NewFieldRule::CountUp:
                // A text that cannot be counted up stays as it is; status becomes 1 and the pass
                // goes on.
                if (const auto next = countedUp(fieldText(g, f))) {
                    setFieldText(g, f, *next);
                } else {
                    status = 1;
                }
                break;
            case NewFieldRule::Keep:
                if (first && isRememberedField(keyword) && isBlank(fieldText(g, f))) takeFocus(f);
                break;
            case NewFieldRule::ParentReference:
                setFieldText(g, f, decimal(parentReference));
                break;
            case NewFieldRule::LinkNumber:
                setFieldText(g, f, decimal(linkNumber));
                break;
            case NewFieldRule::NoChildren:
                setFieldText(g, f, " ---");
                installed<EntryWindows>().enableLinkButton(g, false);
                break;
            case NewFieldRule::ZeroChildren:
                setFieldText(g, f, "0");
                break;
            case NewFieldRule::Copy: {
                const std::optional<CopyRule> rule = copyRule(keyword);
                if (!rule) break;
                // The words are compared with their padding to six characters. F7 copies from the
                // previous values kept in memory, at most 100 characters, and reads no post.
                if (rule->word == "F7    ") {
                    setFieldText(g, f, " " + std::string(trim(store.values.prevValues.at(g).at(rule->field).substr(0, 100))));
                    break;
                }
                // A child group holds its parent as a negative link: -3 means parent 3. Zero or a
                // positive link gives a number below 1, which the range test refuses.
                const int parent = -def.group(g).groupLink;
                std::int32_t source = 0;
                int sourceGroup = 0;
                if (rule->word == "X-ref " && parent >= 1 && parent <= kMaxGroups) {
                    sourceGroup = parent;
                    source = store.cursors.at(parent).currentPost;
                } else if (rule->word == "prev  ") {
                    sourceGroup = g;
                    source = previousPost;
                } else {
                    break;
                }
                std::string& value = store.values.current.at(f);
                if (!copiedValue(store, formDefinition(), sourceGroup, source, rule->field, value, status)) {
                    // Only the pass over the fields ends: the cursor, the edit mode and the
                    // snapshot below are still set.
                    f = fieldCountOf(g);  // a post that cannot be read ends the preparation here
                    break;
                }
                setFieldText(g, f, " " + std::string(trim(value)));
                break;
            }
            case NewFieldRule::Empty:
                setFieldText(g, f, "");
                if (first && installed<EntryWindows>().cursorStopsAt(g, f)) takeFocus(f);
                break;
        }
    }
    if (mode == RecordMode::append || mode == RecordMode::firstChild) {
        cursor.seq = seq;
        cursor.currentPost = 0;
    } else if (mode == RecordMode::appendChild) {
        cursor.seq = seq;
    } else if (mode == RecordMode::insert || mode == RecordMode::insertChild) {
        // The minus sign marks an insertion: before record 4 the cursor holds -4, and currentPost
        // stays at the post the new one goes in front of. Code that wants the record number takes
        // the absolute value.
        cursor.seq = -seq;
    }
    cursor.modified = false;
    entry.EditMode.at(g) = mode;
    // Taken after the pass, so that texts the program filled in do not count as typed in
    // pendingRecordTyped.
    entry.PendingStartTexts = groupTexts(g);
}

}  // namespace vurn
