/*
 * Turns stored posts into the table view's cell texts and finds how wide each column must be.
 * tablePosts gives the block numbers in list order, and a row number is then an index into them.
 * Showing and measuring are separate paths: row() unpacks one post and keeps its texts, while
 * startMeasuring sorts the columns by how their width can be known and measureRows scans only for
 * those that depend on the posts. Both paths go by the same keywords, so a change to what a column
 * shows must be made in both, or the measured widths no longer fit.
 */
#include "entry/commands/table_rows.h"

#include <algorithm>
#include <cstdlib>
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
        // Link 0 means there is no linked post, which is a normal answer and not a failed read, so
        // the row goes on.
        if (post.lkX() == 0) {
            text = "---";
            return true;
        }
        RecordBlock linked;
        if (!blocks.isPostBlock(post.lkX()) || !blocks.read(post.lkX(), linked).ok()) return false;
        text = fixedWidth(decimal(linked.seq()), 6);
        return true;
    }
    // Any other cross keyword leaves text as the caller passed it, the stored value.
    if (startsWith(keyword, "X+nr") || startsWith(keyword, "X-nr")) text = runNumberText(post.nrX());
    return true;
}

double textWidth(std::string_view text, const CharacterWidths& widths) {
    double width = 0;
    // Trimmed as row() trims its texts. The cast keeps characters above 127 from becoming negative
    // indexes.
    for (const char c : trim(text)) width += widths[static_cast<unsigned char>(c)];
    return width;
}

// The most any whole number from 0 to `largest` can take: as many of the widest digit.
double numberWidth(std::int32_t largest, const CharacterWidths& widths) {
    // Digits may differ in width, so the largest number need not be the widest: for 250 the answer
    // is three times the widest digit, which also covers 88.
    double digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, widths[static_cast<unsigned char>(d)]);
    return digit * static_cast<double>(decimal(std::max(largest, 0)).size());
}

// The records of the part a cross reference of group g names: the parent's or the child's, by
// the group's link; without a link, the most any part holds.
std::int32_t linkedRecordCount(const StoreState& store, int group) {
    const int linked = std::abs(formDefinition().group(group).groupLink);
    if (linked >= 1 && linked <= kMaxGroups) return recordCountOf(store, linked);
    std::int32_t most = 0;
    for (int g = 1; g <= kMaxGroups; ++g) most = std::max(most, recordCountOf(store, g));
    return most;
}

void widen(WidestText& widest, double width, int row) {
    // Only a strictly wider text replaces the widest, so on a tie the earliest row measured stays.
    if (width > widest.width) widest = {width, row};
}

}  // namespace

const std::vector<std::string>& TableRowTexts::row(int item, std::span<const int> columnFields) {
    if (const auto kept = lately_.find(item); kept != lately_.end()) return kept->second;
    // Everything is dropped at once, before the new row is entered, so a reference returned
    // earlier lasts only until a later call clears the rows.
    if (lately_.size() >= kRowsKept) lately_.clear();
    // The row is entered before its post is read, so a post that fails is kept as empty texts and
    // not tried again at each repaint.
    std::vector<std::string>& texts = lately_[item];
    texts.assign(std::max<std::size_t>(columnFields.size(), 1), std::string());
    OpenDatabase& db = store_.database;
    if (!db.isOpen) return texts;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock post;
    const std::int32_t b = posts_[static_cast<std::size_t>(item)];
    if (!blocks.isPostBlock(b) || !blocks.readPost(b, post).ok()) return texts;
    const FormDefinition& def = formDefinition();
    std::int32_t valueCount = 0;
    // Rows count from 0 and records from 1, hence item + 1 as the sequence number.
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

void TableRowTexts::startMeasuring(std::span<const int> columnFields, const CharacterWidths& widths) {
    measure_ = Measure{};
    measure_.widest.assign(columnFields.size(), WidestText{});
    measure_.widths = widths;
    measure_.widestCharacter = *std::max_element(widths.begin(), widths.end());
    OpenDatabase& db = store_.database;
    // Returning here leaves lastStoredColumnField at 0 and no run-number columns, which makes
    // measureRows finish at its first call.
    if (!db.isOpen || posts_.empty()) return;
    const FormDefinition& def = formDefinition();
    measure_.firstStoredField = firstStoredField(def, group_, db.formatLevel);
    // Indexed by field number, so slot 0 stays unused. A field shown in two columns has both
    // listed in its slot.
    measure_.columnsOfField.resize(static_cast<std::size_t>(kMaxFields) + 1);
    const int lastRow = static_cast<int>(posts_.size()) - 1;
    for (std::size_t i = 1; i < columnFields.size(); ++i) {
        const int f = columnFields[i];
        if (f < 1 || f > fieldCountOf(group_)) continue;
        const std::string& keyword = def.field(group_, f).keyword;
        if (startsWith(keyword, "X+ref") || startsWith(keyword, "X-ref")) {
            // This is an upper bound found without reading any linked post. No particular row
            // holds it, so the last row stands in.
            measure_.widest[i] = {std::max(textWidth("---", widths), numberWidth(linkedRecordCount(store_, group_), widths)),
                                  lastRow};
        } else if (startsWith(keyword, "X+nr") || startsWith(keyword, "X-nr")) {
            measure_.runNumberColumns.push_back(i);
        } else if (f < measure_.firstStoredField) {
            // An "Auto" column counts the records, so its bound comes from the row count: 1200
            // rows give four digits. Other fields before the first stored one are measured by
            // their keyword's own text.
            const double width = isAutoKeyword(keyword) ? numberWidth(lastRow + 1, widths) : textWidth(keyword, widths);
            measure_.widest[i] = {width, lastRow};
        } else {
            measure_.columnsOfField[static_cast<std::size_t>(f)].push_back(i);
            measure_.lastStoredColumnField = std::max(measure_.lastStoredColumnField, f);
        }
    }
}

bool TableRowTexts::measureRows(int rows) {
    const int rowCount = static_cast<int>(posts_.size());
    // With no column that depends on the posts, the widths are final already and no block need be
    // read.
    if (measure_.lastStoredColumnField == 0 && measure_.runNumberColumns.empty()) measure_.nextRow = rowCount;
    OpenDatabase& db = store_.database;
    if (!db.isOpen) measure_.nextRow = rowCount;
    if (measure_.nextRow >= rowCount) return true;
    const CharacterWidths& widths = measure_.widths;
    std::vector<WidestText>& widest = measure_.widest;
    const BlockStore blocks = databaseBlocks(db);
    BatchedBlocks batch(blocks);
    RecordBlock post;
    // At least one row is taken whatever `rows` says, so a loop that waits for true always ends.
    const int end = std::min(rowCount, measure_.nextRow + std::max(rows, 1));
    for (int r = measure_.nextRow; r < end; ++r) {
        const std::int32_t b = posts_[static_cast<std::size_t>(r)];
        if (!blocks.isPostBlock(b) || !batch.readPost(b, post).ok()) continue;
        if (!measure_.runNumberColumns.empty()) {
            const double width = textWidth(runNumberText(post.nrX()), widths);
            // The run number is the same in each of these columns, so one width serves them all.
            for (const std::size_t i : measure_.runNumberColumns) widen(widest[i], width, r);
        }
        // the values in packing order, as unpackFields splits them, without copying one
        const std::string_view text = post.textView();
        std::size_t position = 0;
        // Values are packed one after the other with no index, so fields no column shows must
        // still be stepped over. The scan stops at the last field that is shown.
        for (int f = measure_.firstStoredField; f <= measure_.lastStoredColumnField; ++f) {
            const std::size_t nul = text.find('\0', position);
            if (nul == std::string_view::npos) break;
            const std::vector<std::size_t>& columns = measure_.columnsOfField[static_cast<std::size_t>(f)];
            // A value no wider than the widest so far even in its widest characters is not
            // summed: after the first rows most values are passed over by their length alone.
            const double atMost = static_cast<double>(nul - position) * measure_.widestCharacter;
            // A field's columns are widened together, so the first one speaks for all. With a
            // widest character of 10 and a widest text of 60, six characters reach 60 at most and
            // are skipped, while seven are summed.
            if (!columns.empty() && atMost > widest[columns.front()].width) {
                const double width = textWidth(text.substr(position, nul - position), widths);
                for (const std::size_t i : columns) widen(widest[i], width, r);
            }
            position = nul + 1;
        }
    }
    measure_.nextRow = end;
    return end >= rowCount;
}

std::vector<std::int32_t> tablePosts(StoreState& store, int group,
                                     const std::function<void(std::int32_t, std::int32_t)>& progress) {
    OpenDatabase& db = store.database;
    const int part = partOfGroup(formDefinition(), group);
    if (!db.isOpen || part < 1 || part > db.header.nParts()) return {};
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& head = db.partHeads.at(part);
    // Part p has its head in block p + 1. It is read into the open database's own copy, so that
    // copy is refreshed as well.
    if (!blocks.read(part + 1, head).ok()) return {};
    if (ensurePartIndex(db, part)) return db.index.at(part).posts;
    const std::int32_t records = recordCountOf(store, group);
    std::vector<std::int32_t> posts;
    WalkGuard guard(blocks.last());
    RecordBlock post;
    for (std::int32_t b = head.link(); blocks.isPostBlock(b) && guard.visit(b); b = post.next()) {
        // A post that failed to read has no usable next link, so the posts found so far are the
        // answer.
        if (!blocks.readPost(b, post).ok()) break;
        posts.push_back(b);
        const auto k = static_cast<std::int32_t>(posts.size());
        if (k % kProgressEvery == 0) progress(k, records);
    }
    return posts;
}

}  // namespace vurn
