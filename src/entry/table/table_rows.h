#pragma once
// TableRows: the owner of the table view's rows (an owner-data list, list_view_control.h): the
// rows read from the file (entry/commands/table_rows.h), with the range mark in column 0 (from
// the marks in TableViewState) and the fields of ColumnFields in the columns after it.
//
//   LISTVIEW_SETOWNERDATA(list, std::make_shared<TableRows>(store, g, posts));
//   LISTVIEW_SETITEMCOUNT(list, static_cast<int>(posts.size()));
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "entry/commands/table_rows.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "entry/table/table_texts.h"

namespace vurn {

class TableRows : public ListViewOwnerData {
public:
    TableRows(StoreState& store, int group, std::vector<std::int32_t> posts)
        : rows_(store, group, std::move(posts)) {}
    std::string cellText(int item, int subItem) override {
        if (item < 0 || static_cast<std::size_t>(item) >= rows_.rowCount()) return {};
        const TableViewState& table = tableViewState();
        if (subItem == 0) return rangeMark(item + 1, table.RangeFrom, table.RangeTo);
        const std::vector<std::string>& texts = rows_.row(item, columnFields());
        return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::string();
    }
    // The field columns measured over every row together, a run of rows at a time between
    // looks at the clock; the columns or the font changed start the measure anew. The mark
    // column is left to the list.
    bool measureRows(const CharacterWidths& widths, std::chrono::microseconds slice) override {
        const std::span<const int> fields = columnFields();
        if (!measuring_ || !std::ranges::equal(fields, measuredFields_) || widths != rows_.measuredWidths()) {
            rows_.startMeasuring(fields, widths);
            measuredFields_.assign(fields.begin(), fields.end());
            measuring_ = true;
        }
        const auto until = std::chrono::steady_clock::now() + slice;
        while (!rows_.measureRows(kRowsBetweenClockLooks)) {
            if (std::chrono::steady_clock::now() >= until) return false;
        }
        return true;
    }
    WidestText widestText(int subItem) override {
        const std::vector<WidestText>& widest = rows_.widestMeasured();
        if (subItem < 1 || subItem >= static_cast<int>(widest.size())) return {};
        return widest[static_cast<std::size_t>(subItem)];
    }

private:
    // The field of each column (0 for the mark column) as the table shows them now.
    static std::span<const int> columnFields() {
        const TableViewState& table = tableViewState();
        const auto columns = static_cast<std::size_t>(std::max(table.TableColumnCount, 1));
        return std::span<const int>(table.ColumnFields).first(columns);
    }

    // About a millisecond of reading on a quiet machine.
    static constexpr int kRowsBetweenClockLooks = 2048;

    TableRowTexts rows_;
    bool measuring_ = false;  // rows_ measures measuredFields_ (in rows_.measuredWidths())
    std::vector<int> measuredFields_;
};

}  // namespace vurn
