#pragma once
// TableRows: the owner of the table view's rows (an owner-data list, list_view_control.h): the
// rows read from the file (entry/commands/table_rows.h), with the range mark in column 0 (from
// the marks in TableViewState) and the fields of ColumnFields in the columns after it.
//
//   LISTVIEW_SETOWNERDATA(list, std::make_shared<TableRows>(g, posts));
//   LISTVIEW_SETITEMCOUNT(list, static_cast<int>(posts.size()));
#include <algorithm>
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
    TableRows(int group, std::vector<std::int32_t> posts) : rows_(group, std::move(posts)) {}
    std::string cellText(int item, int subItem) override {
        if (item < 0 || static_cast<std::size_t>(item) >= rows_.rowCount()) return {};
        const TableViewState& table = tableViewState();
        if (subItem == 0) return rangeMark(item + 1, table.RangeFrom, table.RangeTo);
        const auto columns = static_cast<std::size_t>(std::max(table.TableColumnCount, 1));
        const std::vector<std::string>& texts = rows_.row(item, std::span<const int>(table.ColumnFields).first(columns));
        return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::string();
    }

private:
    TableRowTexts rows_;
};

}  // namespace vurn
