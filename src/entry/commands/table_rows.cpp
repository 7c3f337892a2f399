#include "entry/commands/table_rows.h"

#include <algorithm>
#include <utility>

#include "core/number_text.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/table/table_texts.h"
#include "store/block_io.h"
#include "store/field_packing.h"
#include "store/part_index.h"

namespace vurn {
namespace {
constexpr int kProgressEvery = 100;
// More rows than a screen shows, so that a page up and down again reads nothing twice.
constexpr std::size_t kRowsKept = 512;

// The text a computed ("X") column shows for a post instead of its value; false when the linked
// post cannot be read (the row ends there).
bool crossReferenceText(const BlockStore& blocks, const RecordBlock& post, const std::string& keyword,
                        std::string& text) {
    if (startsWith(keyword, "X+ref") || startsWith(keyword, "X-ref")) {
        if (post.lkX() == 0) {
            text = "---";
            return true;
        }
        RecordBlock linked;
        if (!blocks.isPostBlock(post.lkX()) || !blocks.read(post.lkX(), linked).ok()) return false;
        text = fixedWidth(decimal(linked.seq()), 6);
        return true;
    }
    if (startsWith(keyword, "X+nr") || startsWith(keyword, "X-nr")) text = runNumberText(post.nrX());
    return true;
}

}  // namespace

const std::vector<std::string>& TableRowTexts::row(int item, std::span<const int> columnFields) {
    if (const auto kept = lately_.find(item); kept != lately_.end()) return kept->second;
    if (lately_.size() >= kRowsKept) lately_.clear();
    std::vector<std::string>& texts = lately_[item];
    texts.assign(std::max<std::size_t>(columnFields.size(), 1), std::string());
    OpenDatabase& db = storeState().database;
    if (!db.isOpen) return texts;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock post;
    const std::int32_t b = posts_[static_cast<std::size_t>(item)];
    if (!blocks.isPostBlock(b) || !blocks.readPost(b, post).ok()) return texts;
    const FormDefinition& def = formDefinition();
    std::int32_t valueCount = 0;
    unpackFields(post.textView(), def, group_, db.formatLevel, item + 1, values_, valueCount);
    for (std::size_t i = 1; i < columnFields.size(); ++i) {
        const int f = columnFields[i];
        if (f < 1 || f > fieldCountOf(group_)) continue;  // the columns are being built anew
        std::string text = values_.at(f);
        const std::string& keyword = def.field(group_, f).keyword;
        if (isCrossKeyword(keyword) && !crossReferenceText(blocks, post, keyword, text)) break;
        texts[i] = std::string(trim(text));
    }
    return texts;
}

std::vector<std::int32_t> tablePosts(int group, const std::function<void(std::int32_t, std::int32_t)>& progress) {
    OpenDatabase& db = storeState().database;
    const int part = partOfGroup(formDefinition(), group);
    if (!db.isOpen || part < 1 || part > db.header.nParts()) return {};
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& head = db.partHeads.at(part);
    if (!blocks.read(part + 1, head).ok()) return {};
    if (ensurePartIndex(db, part)) return db.index.at(part).posts;
    const std::int32_t records = recordCountOf(group);
    std::vector<std::int32_t> posts;
    WalkGuard guard(blocks.last());
    RecordBlock post;
    for (std::int32_t b = head.link(); blocks.isPostBlock(b) && guard.visit(b); b = post.next()) {
        if (!blocks.readPost(b, post).ok()) break;
        posts.push_back(b);
        const auto k = static_cast<std::int32_t>(posts.size());
        if (k % kProgressEvery == 0) progress(k, records);
    }
    return posts;
}

}  // namespace vurn
