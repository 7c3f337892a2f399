#include "entry/commands/record_text_walk.h"

#include <algorithm>

#include "core/text.h"
#include "core/installed_state.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "store/field_packing.h"
#include "store/part_index.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {
namespace {

constexpr std::int32_t kRunBlocks = 64;

// A keyword whose showing changes state beyond the record shown (see the header).
bool showingChangesState(std::string_view keyword) {
    return startsWith(keyword, "Skema ") || isImageRootKeyword(keyword);
}

bool isImageReferenceKeyword(std::string_view keyword) { return startsWith(keyword, "AOopsl"); }

}  // namespace

std::unique_ptr<QuickRecordTexts> quickRecordTexts(int group, const std::vector<int>& fields, bool backward) {
    StoreState& store = storeState();
    OpenDatabase& db = store.database;
    const FormDefinition& form = formDefinition();
    if (!installed<EntryShell>().showsRecordsOf(store) || !db.isOpen) return nullptr;
    if (group < 1 || group > form.groupCount) return nullptr;
    const int part = partOfGroup(form, group);
    if (part < 1 || part > db.header.nParts() || !ensurePartIndex(db, part)) return nullptr;
    const PartIndex& index = db.index.at(part);
    if (!index.misnumbered.empty()) return nullptr;
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        if (showingChangesState(form.field(group, f).keyword)) return nullptr;
    }
    for (const int f : fields) {
        if (f < 1 || f > fieldCountOf(group)) return nullptr;
        const std::string& keyword = form.field(group, f).keyword;
        if (isComputedKeyword(keyword) && !isImageReferenceKeyword(keyword)) return nullptr;
    }
    const int firstStored = firstStoredField(form, group, db.formatLevel);
    return std::make_unique<RecordTextWalk>(group, index.posts, databaseBlocks(db), firstStored, backward);
}

bool RecordTextWalk::readRunOf(std::int32_t seq) {
    const auto k = static_cast<std::size_t>(seq - 1);
    const std::int32_t b = posts_[k];
    // the posts next to it in the walk's direction that lie in the blocks next to it
    std::int32_t n = 1;
    if (backward_) {
        while (n < kRunBlocks && n <= static_cast<std::int32_t>(k) && posts_[k - static_cast<std::size_t>(n)] == b - n &&
               blocks_.isPostBlock(b - n)) {
            ++n;
        }
        runFirst_ = b - n + 1;
    } else {
        while (n < kRunBlocks && k + static_cast<std::size_t>(n) < posts_.size() &&
               posts_[k + static_cast<std::size_t>(n)] == b + n && blocks_.isPostBlock(b + n)) {
            ++n;
        }
        runFirst_ = b;
    }
    runCount_ = 0;
    if (!blocks_.readRange(runFirst_, n, run_).ok()) return false;
    runCount_ = n;
    return true;
}

bool RecordTextWalk::read(std::int32_t seq) {
    if (seq < 1 || static_cast<std::size_t>(seq) > posts_.size()) return false;
    const std::int32_t b = posts_[static_cast<std::size_t>(seq - 1)];
    if (!blocks_.isPostBlock(b)) return false;
    if ((b < runFirst_ || b >= runFirst_ + runCount_) && !readRunOf(seq)) return false;
    post_ = decodeBlock(run_.data() + static_cast<std::size_t>(b - runFirst_) * kBlockSize);
    // READ_DATA trusts the index only while the post's next link agrees with it
    const bool last = static_cast<std::size_t>(seq) == posts_.size();
    if (last ? post_.next() > 0 : post_.next() != posts_[static_cast<std::size_t>(seq)]) return false;
    if (post_.lkData() > 0) {
        RecordBlock work;
        if (!continuePostText(blocks_, post_, b, work, postText_).ok()) return false;
        packed_ = postText_;
    } else {
        packed_ = post_.textView();
    }
    return true;
}

std::string RecordTextWalk::text(int field) const {
    const std::string_view value = storedValue(packed_, firstStored_, field);
    if (isImageReferenceKeyword(formDefinition().field(group_, field).keyword)) {
        return textAsShown(group_, field, installed<EntryShell>().imageReferenceAsShown(value));
    }
    return textAsShown(group_, field, value);
}

}  // namespace vurn
