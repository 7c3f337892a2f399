#pragma once
// The table view's rows read from the file; the window's TableRows (entry/table/table_rows.h)
// shows them. Row k is the post at posts[k], the record with sequence number k+1 as the part's
// list gave it when the table was filled; only the rows read lately are kept. Column i shows
// field columnFields[i] of the post's first block (column 0 is the range mark, which the window
// gives): values that continue past it show cut or empty; an "X+ref"/"X-ref" column shows the
// linked post's sequence number, an "X+nr"/"X-nr" column the post's place in its run.
//
//   TableRowTexts rows(store, g, tablePosts(store, g, progress));
//   rows.row(0, columns)[1]   // the first record's text in the table's first field column
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/character_widths.h"
#include "store/store_state.h"

namespace vurn {

class TableRowTexts {
public:
    // The rows of group g's posts in the store's open database; the store outlives the rows.
    TableRowTexts(StoreState& store, int group, std::vector<std::int32_t> posts)
        : store_(store), group_(group), posts_(std::move(posts)) {}
    std::size_t rowCount() const { return posts_.size(); }
    // The texts of row `item`, one for each of columnFields (the field of each column; the mark
    // column's text is left empty). A post that cannot be read gives empty texts; a linked post
    // that cannot be read leaves the rest of its row empty. item must be below rowCount().
    const std::vector<std::string>& row(int item, std::span<const int> columnFields);
    // The widest text of each of columnFields (the mark column's, first, is left at none) over
    // every row, as row() gives the texts, measured a run of rows at a time: startMeasuring
    // begins at the first row, each measureRows goes on over the next `rows` rows and answers
    // whether every row is measured now, widestMeasured gives the widest of the rows measured
    // so far. Each post's first block is read once, in runs of adjacent blocks, and no text is
    // made. A computed column is measured by what it can show: an "Auto" field the last row's
    // number, a cross reference the linked part's largest number. A post that cannot be read
    // counts as empty; with no file open every row counts as empty.
    //
    //   rows.startMeasuring(columns, widths);
    //   while (!rows.measureRows(1024)) { /* the event loop runs between the runs */ }
    //   rows.widestMeasured()[1]   // the widest text of the first field column
    void startMeasuring(std::span<const int> columnFields, const CharacterWidths& widths);
    bool measureRows(int rows);
    const std::vector<WidestText>& widestMeasured() const { return measure_.widest; }
    // The character widths of the measure begun last (startMeasuring).
    const CharacterWidths& measuredWidths() const { return measure_.widths; }

private:
    StoreState& store_;
    int group_;
    std::vector<std::int32_t> posts_;
    std::unordered_map<int, std::vector<std::string>> lately_;  // the rows read lately, by row
    FieldValues values_;                                         // the unpacked post being read

    // The measure of the widest texts under way.
    struct Measure {
        std::vector<WidestText> widest;                    // by column
        std::vector<std::vector<std::size_t>> columnsOfField;  // the columns of a stored value, by field
        std::vector<std::size_t> runNumberColumns;          // the "X+nr"/"X-nr" columns
        int firstStoredField = 0;
        int lastStoredColumnField = 0;  // 0: no stored value is measured
        CharacterWidths widths{};
        double widestCharacter = 0;
        int nextRow = 0;  // the first row not measured yet
    };
    Measure measure_;
};

// The posts of group g's part in list order, for the table's rows: the part's index when it
// can be trusted, else a walk from the head that ends at the first post that cannot be read,
// telling `progress` (posts found, the group's record count) every 100 posts. Empty when the
// file is not open or the head cannot be read.
std::vector<std::int32_t> tablePosts(StoreState& store, int group, const std::function<void(std::int32_t, std::int32_t)>& progress);

}  // namespace vurn
