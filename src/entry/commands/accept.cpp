#include "entry/commands/record_storing.h"

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/editing/edit_modes.h"
#include "entry/editing/mandatory_fields.h"
#include "entry/project/project_texts.h"
#include "entry/rules/field_frame.h"
#include "store/block_io.h"
#include "store/link_words.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// An "Auto" field keeps its number without a trailing "*": "12*" is saved, and shown, as "12".
std::string withoutAutoMark(int g, int f, std::string text) {
    const std::size_t end = trimRight(text).size();
    if (end > 0 && text[end - 1] == '*') text.erase(end - 1);
    setFieldText(g, f, text);
    return text;
}

// The first child of a parent is saved: the parent post names it as its first child, with one
// child. The status of that link's write, 0 once it is on the disk.
std::int32_t linkParentToFirstChild(StoreState& store, int g) {
    if (!isChildGroup(g)) {
        WARN("Intern fejl - mode: \"n\"");
        return store.ioStatus;
    }
    const std::int32_t child = store.cursors.at(g).currentPost;
    const std::int32_t parent = store.blockA.lkX();
    const Status s = databaseBlocks(store.database).isPostBlock(parent)
                         ? writeCrossLinks(store.database, {{parent, child, 1}})
                         : Status::notFound("");
    return s.ioStatus();
}

EntryWindows& windows() { return installed<EntryWindows>(); }

// The next record started at once, as "&Ny" would.
void pressNew() { windows().pressButton(dlg101::Ny); }

// Record 1 of group 1 was saved: its remarks go into the documentation, which opens the project
// base; then the transcription's file is opened again and every data group stands where it
// stood, group 1 with the values being edited.
void updateDocumentationKeepingGroupOne(StoreState& store) {
    const OneBasedArray<GroupCursor, kMaxGroups> cursors = store.cursors;
    const FieldValues values = store.values.current;
    const std::int32_t count = store.values.currentCount;
    windows().updateDocumentation(store);
    if (!openTranscriptionFile(store)) return;
    const int dataGroups = formDefinition().dataGroupCount;
    for (int g = 1; g <= dataGroups && g <= kMaxGroups; ++g) store.cursors.at(g) = cursors.at(g);
    store.values.current = values;
    store.values.currentCount = count;
}

}  // namespace

bool checkObligatoric(StoreState& store, int group, int& field) {
    field = 0;
    if (group <= 0 || group > kMaxGroups) return true;
    EntryState& entry = entryState();
    const MandatoryCheck check = checkMandatoryFields(formDefinition().group(group), groupTexts(group),
                                                      store.values.current);
    entry.EmptyRecord.at(group) = check.empty;
    if (check.modified) store.cursors.at(group).modified = true;
    field = check.missingField;
    return check.passed;
}

void reportMissingField(int group, int field) {
    WARN(missingFieldMessage(field, formDefinition().field(group, field).label));
    focusField(group, field);
}

bool acceptEmptyRecord(int group) {
    EntryState& entry = entryState();
    if (!entry.EmptyRecord.at(group)) return false;
    RecordMode& mode = entry.EditMode.at(group);
    if (mode == RecordMode::append || mode == RecordMode::appendChild) mode = RecordMode::browse;
    return true;
}

bool appendRecordValues(StoreState& store, int group, const FieldValues& values) {
    return saveRecordAndReport(store, store.ioStatus, RecordSave{group, SaveKind::append, 0}, values, fieldCountOf(group),
                               "WriteRecord");
}

namespace {

bool writeCurrentValues(StoreState& store, std::int32_t& status, int group, std::int32_t n) {
    return saveRecordAndReport(store, status, recordSaveAt(group, n), store.values.current, store.values.currentCount,
                               "WriteRecord");
}

}  // namespace

void writeCurrentRecord(StoreState& store, std::int32_t& status, std::int32_t n) {
    writeCurrentValues(store, status, entryState().currentGroup, n);
}

bool writeGroupRecord(StoreState& store, int group, std::int32_t n) {
    return writeCurrentValues(store, store.ioStatus, group, n);
}

namespace {

// The save of group g's current record in edit mode `mode`: at the group's current post.
RecordSave currentRecordSave(const StoreState& store, int group, RecordMode mode) {
    const std::int32_t post = group >= 1 && group <= kMaxGroups ? store.cursors.at(group).currentPost : 0;
    return RecordSave{group, saveKindOf(mode), post};
}

// WRITE_DATA of group g with the given values.
void saveCurrentRecord(StoreState& store, std::int32_t& status, int group, RecordMode mode,
                       const FieldValues& values, std::int32_t count) {
    saveRecordAndReport(store, status, currentRecordSave(store, group, mode), values, count, "Write_Data");
}

}  // namespace

void writeData(StoreState& store, std::int32_t& status, RecordMode mode) {
    saveCurrentRecord(store, status, entryState().currentGroup, mode, store.values.current, store.values.currentCount);
}

void takeFieldTexts(StoreState& store, int group) {
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        std::string text = fieldText(group, f);
        if (startsWith(def.field(group, f).keyword, "Auto")) text = withoutAutoMark(group, f, text);
        store.values.current.at(f) = std::string(trimRight(text));
    }
    store.values.currentCount = fieldCountOf(group);
}

bool acceptData(StoreState& store) {
    EntryState& entry = entryState();
    const int g = entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return true;
    RecordMode& mode = entry.EditMode.at(g);
    if (mode == RecordMode::browse) return true;
    int missing = 0;
    if (!checkObligatoric(store, g, missing)) {
        entry.currentField = missing;
        reportMissingField(g, missing);
        return false;
    }
    if (acceptEmptyRecord(g)) return true;
    takeFieldTexts(store, g);
    std::int32_t& status = store.ioStatus;
    status = 0;
    GroupCursor& cursor = store.cursors.at(g);
    if (cursor.modified) {
        const RecordMode m = mode;
        const std::int32_t s = cursor.seq;
        saveCurrentRecord(store, status, g, m, store.values.current, store.values.currentCount);
        if (status == 0) {
            switch (m) {
                case RecordMode::append:
                    windows().showNavigation(store, g);
                    break;
                case RecordMode::appendChild: {
                    readDataAndReport(store, status, g, cursor.seq);
                    ListCheckResult run;
                    listCheckAndReport(store, cursor.currentPost, g, run);
                    windows().showNavigation(store, g);
                    if (status == 0 && g > 1) pressNew();
                    break;
                }
                case RecordMode::firstChild:
                    readDataAndReport(store, status, g, cursor.seq);
                    if (status == 0) status = linkParentToFirstChild(store, g);
                    windows().showNavigation(store, g);
                    if (status == 0 && g > 1) {
                        pressNew();
                        mode = RecordMode::appendChild;
                    }
                    break;
                default:
                    mode = modeAfterSave(m);
                    break;
            }
            if (g == 1 && s == 1) updateDocumentationKeepingGroupOne(store);
        }
    }
    const bool saved = status == 0;
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        const std::string& value = store.values.current.at(f);
        if (!isBlank(value)) store.values.prevValues.at(g).at(f) = value;
    }
    return saved;
}

}  // namespace vurn
