#pragma once
// TableRows: the owner of the table view's rows (an owner-data list, list_view_control.h).
// Row k is the post at posts[k], the record with sequence number k+1 as the part's list gave
// it when the table was filled; its cells are read when the view shows them or a caller reads
// them, and only the rows read lately are kept. Column 0 is the range mark (from the marks in
// TableViewState), column i field ColumnFields[i] of the post's first block: values that continue
// past it show cut or empty; an "X+ref"/"X-ref" column shows the linked post's sequence number,
// an "X+nr"/"X-nr" column the post's place in its run.
//
//   LISTVIEW_SETOWNERDATA(list, std::make_shared<TableRows>(g, posts));
//   LISTVIEW_SETITEMCOUNT(list, static_cast<int>(posts.size()));
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "entry/table/list_view_control.h"
#include "store/store_state.h"

namespace vurn {

class TableRows : public ListViewOwnerData {
public:
    TableRows(int group, std::vector<std::int32_t> posts) : group_(group), posts_(std::move(posts)) {}
    // A post that cannot be read shows empty cells; a linked post that cannot be read leaves
    // the rest of its row empty.
    std::string cellText(int item, int subItem) override;

private:
    const std::vector<std::string>& rowTexts(int item);

    int group_;
    std::vector<std::int32_t> posts_;
    std::unordered_map<int, std::vector<std::string>> lately_;  // the rows read lately, by row
    FieldValues values_;                                         // the unpacked post being read
};

// The posts of group g's part in list order, for the table's rows: the part's index when it
// can be trusted, else a walk from the head that ends at the first post that cannot be read,
// reporting its progress every 100 posts. Empty when the file is not open or the head cannot
// be read.
std::vector<std::int32_t> tablePosts(int group);

}  // namespace vurn
