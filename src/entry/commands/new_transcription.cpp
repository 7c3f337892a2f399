/*
 * Creates an empty transcription database and stores its group 1 record. The documentation items
 * are matched to fields by keyword, become the store's current values and are then appended. A
 * failure before the file is open and a failed append give different results, since the second
 * leaves the new database open.
 */
#include "entry/commands/new_transcription.h"

#include <algorithm>

#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/record_storing.h"
#include "store/base_io.h"
#include "store/write_record.h"

namespace vurn {
namespace {

constexpr std::size_t kKeywordWidth = 50;

}  // namespace

FieldValues groupOneValues(const GroupDefinition& groupOne, const DocumentationRecord& doc, const std::string& number) {
    FieldValues values;
    // The items are looked up in a copy, so the caller's documentation stays untouched.
    DocumentationRecord items = doc;
    for (int f = 1; f <= std::min(groupOne.fieldCount, kMaxFields); ++f) {
        const DocItem item = groupOneItem(fixedWidth(groupOne.fields.at(f).keyword, kKeywordWidth));
        if (item == DocItem::TranscriptionNumber) {
            values.at(f) = std::string(trim(number));
        } else if (const std::string* text = itemText(items, item)) {
            values.at(f) = std::string(trimRight(*text));
        }
    }
    return values;
}

NewTranscription createTranscriptionDatabase(StoreState& store, const std::string& fileName, const std::string& number,
                                             const DocumentationRecord& doc) {
    if (store.database.isOpen) closeBase(store);
    if (!openBase(store, 3, fileName, false, "N")) {
        // A transcription another program writes is not replaced under it.
        if (store.ioStatus == kFileInUseStatus) {
            WARN(databaseInUseMessage(store, databasePath(*store.host, fileName),
                                      "Den kan ikke erstattes, f\xF8r det andet program har lukket den."));
        }
        return NewTranscription::NotCreated;
    }
    // The old cursors name posts of the database just closed, so they are cleared before the first
    // record is written.
    for (GroupCursor& cursor : store.cursors) cursor = GroupCursor{};
    store.values.current = groupOneValues(formDefinition().group(1), doc, number);
    store.values.currentCount = fieldCountOf(1);
    // Post number 0 makes the write an append.
    return writeGroupRecord(store, 1, 0) ? NewTranscription::Created : NewTranscription::GroupOneNotWritten;
}

}  // namespace vurn
