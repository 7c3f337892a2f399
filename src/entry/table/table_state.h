#pragma once
// TableViewState: what the table view, its column chooser and the linked-records list keep
// while the program runs, besides what EntryState holds for the rest of the program (TableMode,
// TableGroup, TableColumns, ColumnWidths, LinkedRowChoice). The program makes one at start-up
// with the other units of state and installs it (core/installed_state.h); the dialogs' INITs
// set the list handles again whenever the program builds its windows.
#include <array>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/text.h"
#include "platform/window_handles.h"

namespace vurn {

struct TableViewState {
    WindowHandle TableListView = kNoWindow;          // list view 1118 once dialog 139's INIT ran
    int TableColumnCount = 0;                        // columns of the table, the mark column included
    std::array<int, kMaxFields + 1> ColumnFields{};  // the field of each column; 0 for the mark column
    int RangeFrom = 0;                               // the row (= sequence number) marked "from"; 0 none
    int RangeTo = 0;                                 // the row marked "to"; 0 none
    bool CanRemoveColumn = false;    // the chooser's chosen list has a selected entry
    bool CanAddColumn = false;       // the chooser's available list has a selected entry
    bool CanMoveColumnUp = false;    // the selected chosen entry is not the first
    bool CanMoveColumnDown = false;  // the selected chosen entry is not the last
    int SubListGroup = 0;                             // the child group the linked-records list shows
    WindowHandle SubListView = kNoWindow;             // list view 1119 while dialog 144 exists
    std::vector<int> SubListColumns;                  // the field of each column after column 0; 0: nr_x
    std::vector<int> SubListRowNumbers;               // each row's nr_x (the child's place in its run)
    std::string SubListTitle = fixedWidth("", 100);   // 100: the caption; "Deleted" once closed
};

// The installed instance.
TableViewState& tableViewState();

}  // namespace vurn
