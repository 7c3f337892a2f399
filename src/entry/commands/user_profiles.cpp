#include "entry/commands/user_profiles.h"

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/project_base.h"
#include "entry/commands/record_storing.h"
#include "entry/project/project_texts.h"
#include "entry/rules/field_frame.h"
#include "entry/rules/identifier_rules.h"
#include "store/field_packing.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The field of the user page that holds the id (keyword "UserID"), 0 when it has none.
int idField() {
    const int u = formDefinition().userGroup;
    for (int f = 1; f <= fieldCountOf(u); ++f) {
        if (keywordIs(formDefinition().field(u, f).keyword, "UserID")) return f;
    }
    return 0;
}

bool idIsTaken(StoreState& store, const std::string& id) {
    for (const std::string& stored : storedUserIds(store)) {
        if (sameText(stored, id)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> storedUserIds(StoreState& store) {
    std::vector<std::string> ids;
    std::int32_t count = 0;
    walkProjectPart(store, formDefinition(), entryState().ProjectBaseName, formDefinition().userGroup, count,
                    [&](std::int32_t, const RecordBlock& first) {
                        ids.push_back(postIdentifier(first, "???"));
                        return true;
                    });
    return ids;
}

bool lookupUser(StoreState& store, const std::string& id) {
    EntryState& entry = entryState();
    const int u = formDefinition().userGroup;
    entry.UserCount = 0;
    entry.FoundUserSeq = 0;
    if (isBlank(id) || u < 1 || !openProjectBase(store)) return false;
    std::int32_t foundPost = 0;
    RecordBlock found;
    std::int32_t count = 0;
    walkProjectPart(store, formDefinition(), entryState().ProjectBaseName, u, count,
                    [&](std::int32_t post, const RecordBlock& first) {
                        if (!sameText(postIdentifier(first, "???"), fixedWidth(id, 8))) return true;
                        foundPost = post;
                        found = first;
                        return false;
                    });
    entry.UserCount = count;
    if (foundPost == 0) return false;
    if (entry.NewUserProfile) {
        clearFieldTexts(u);
        return true;
    }
    std::string text;
    if (!wholePostText(store, foundPost, found, text)) return false;
    unpackFields(text.substr(0, 1000), formDefinition(), u, store.database.formatLevel, found.seq(),
                 store.values.current, store.values.currentCount);
    for (int f = 1; f <= fieldCountOf(u); ++f) setFieldText(u, f, store.values.current.at(f));
    focusField(u, 1);
    entry.FoundUserSeq = found.seq();
    store.cursors.at(u).seq = found.seq();
    return true;
}

void setupUser(StoreState& store) {
    EntryState& entry = entryState();
    if (isProjectBaseOpen(store)) {
        entry.NewUserProfile = false;
        CAPS(entry.UserId);
        if (!lookupUser(store, entry.UserId)) entry.UserId = fixedWidth("", 6);
    }
    focusField(formDefinition().userGroup, 1);
}

bool acceptUser(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int u = def.userGroup;
    int missing = 0;
    bool passed = checkObligatoric(store, u, missing);
    if (!passed && missing < fieldCountOf(u) && keywordIs(def.field(u, missing).keyword, "UserID") &&
        !isBlank(store.values.current.at(missing + 1))) {
        const std::string initials = userIdFromName(store.values.current.at(missing + 1));
        if (!isBlank(initials)) {
            setFieldText(u, missing, unusedUserId(initials, [&store](const std::string& taken) { return idIsTaken(store, taken); }));
            passed = checkObligatoric(store, u, missing);
        }
    }
    if (!passed) {
        reportMissingField(u, missing);
        return false;
    }
    if (acceptEmptyRecord(u)) return true;
    GroupCursor& cursor = store.cursors.at(u);
    if (!entry.NewUserProfile && !cursor.modified) return true;
    const int id = idField();
    const std::string typedId = id > 0 ? fixedWidth(trimLeft(fieldText(u, id)), 6) : fixedWidth("", 6);
    if (entry.NewUserProfile && id > 0 && idIsTaken(store, typedId)) {
        WARN(kUsedIdWarning);
        focusField(u, id);
        return false;
    }
    if (!storeProjectPage(store, u, entry.NewUserProfile)) return false;
    entry.NewUserProfile = false;
    if (id > 0) entry.UserId = fixedWidth(trimLeft(fieldText(u, id)), 6);
    return true;
}

}  // namespace vurn
