/*
 * Switches the program between the entry form and a list of the current group's records, and
 * handles the buttons of that list. Opening runs BUILD_TABLE, FILL_TABLE and fitColumnsToValues in
 * this order, since the fit needs both columns and rows to measure. Row texts are not handed to
 * the list: TableRows takes the fields and marks from TableViewState at each request, so a change
 * there shows once the cells are redrawn. While the table is open EntryState holds the group as g
 * in TableGroup and as -g in currentGroup; leaveTable restores the positive number.
 */
#include "entry/table/table_view.h"

#include <QFont>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d140.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/field_windows.h"
#include "entry/print_commands.h"
#include "entry/store_link.h"
#include "entry/table/column_chooser.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_rows.h"
#include "entry/table/table_state.h"
#include "entry/table/table_texts.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_state.h"
#include "platform/progress_window.h"
#include "store/read_record.h"

namespace vurn {
namespace {
constexpr int kColumnPadding = 20;

// The width a column starts with when none is remembered: its heading's width and a margin.
int startWidth(WindowHandle list, int remembered, const std::string& heading) {
    if (remembered > 0) return remembered;
    return LISTVIEW_GETSTRINGWIDTH(list, std::string(trim(heading))) + kColumnPadding;
}

// The list's columns (count of them now) become `columns`: set in place when there are as many as
// before, else deleted and inserted anew.
void setColumns(WindowHandle list, int count, const std::vector<ListViewColumn>& columns) {
    // count must be the number of columns the list holds at this moment, which is why BUILD_TABLE
    // passes the old TableColumnCount and stores the new one only afterwards.
    if (count == static_cast<int>(columns.size())) {
        for (int c = 0; c < count; ++c) LISTVIEW_SETCOLUMN(list, c, columns[static_cast<std::size_t>(c)]);
        return;
    }
    // Deleting runs from the last column down, since removing column 0 first would shift the
    // others and make the remaining indexes wrong.
    for (int c = count - 1; c >= 0; --c) LISTVIEW_DELETECOLUMN(list, c);
    for (std::size_t c = 0; c < columns.size(); ++c) LISTVIEW_INSERTCOLUMN(list, static_cast<int>(c), columns[c]);
}

// The mark column after a change of the marks (its rows' texts follow the marks: TableRows),
// then sized to its contents.
void repaintMarks() {
    const WindowHandle list = tableViewState().TableListView;
    // An empty list would give -1 as the last row; max keeps the span at 0..0.
    LISTVIEW_REDRAWITEMS(list, 0, std::max(LISTVIEW_GETITEMCOUNT(list) - 1, 0));
    LISTVIEW_SETCOLUMNWIDTH(list, 0, kFitContents);
}

int selectedRow() { return LISTVIEW_GETNEXTITEM(tableViewState().TableListView, -1, kNextSelected); }

// "&Fra" and "&Til": the selected row becomes the mark (the old mark's row shows the new marks
// when the mark column is drawn again).
void markSelectedRow(int& mark) {
    // With no row selected the old mark stays. Rows count from 0 but marks from 1, because 0
    // stands for no mark: row 4 becomes mark 5.
    const int row = selectedRow();
    if (row < 0) return;
    mark = row + 1;
}

// "&Enkelt post" and "Til&bage": the widths remembered, the entry form back on the selected
// record (single) or on the record that was current before.
void leaveTable(StoreState& store, bool single) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const int g = entry.TableGroup;
    if (g < 1 || g > kMaxGroups) return;
    // The widths are read while TableColumnCount and ColumnFields still describe the list. The
    // mark column comes back under field 0, so index 0 of the group's widths holds it.
    for (const auto& [field, width] : shownColumnWidths()) entry.ColumnWidths.at(g).at(static_cast<std::size_t>(field)) = width;
    installed<InputState>().NamesChanged = true;
    // The selected row becomes a 1-based sequence number. With nothing selected, -1 + 1 gives 0,
    // so a request for a single record then ends just like going back.
    const int r = single ? selectedRow() + 1 : 0;
    showWindow(shell.dialogs.tabHost.window, true);
    showWindow(shell.dialogs.tableView.window, false);
    showWindow(shell.dialogs.columnChooser.window, false);
    entry.TableMode = false;
    entry.currentGroup = g;
    if (r > 0) {
        readDataAndReport(store, store.ioStatus, g, r);
    } else {
        focusFirstTypedField(g);
    }
    setupNavigation(store, g);
}

void initTableDialog(DialogRecord& dialog) {
    TableViewState& table = tableViewState();
    table.TableListView = handleOf(dialogControl(dialog, dlg139::TableList));
    if (table.TableListView == kNoWindow)
        table.TableListView = registerWindow(dialogControl(dialog, dlg139::TableList));
    LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(table.TableListView, kStyleGridLines | kStyleFullRowSelect | kStyleOneClickActivate);
    LISTVIEW_INSERTCOLUMN(table.TableListView, 0, {"---", 20, ListViewAlign::Left});
    // Must match the one column just inserted: the next BUILD_TABLE hands this count to
    // setColumns, which uses it to overwrite or delete what the list holds.
    table.TableColumnCount = 1;
}

}  // namespace

TableViewState& tableViewState() { return installed<TableViewState>(); }

void VURN_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    (void)dialog;
    EntryState& entry = entryState();
    ShellState& shell = shellState();
    const int g = entry.currentGroup;
    // currentGroup is negative while the table is shown, so g < 1 also turns away a second click
    // there.
    if (controlId != dlg101::TabelVisning || eventKind != CLICKED || g < 1 || g > kMaxGroups) return;
    StoreState& store = storeState();
    // acceptData runs before any window or state is switched, so when it refuses, the form is
    // still in place with the record being proof-read.
    if (entry.EditMode.at(g) == RecordMode::proofBrowse && !acceptData(store)) return;
    if (installed<ImageStripState>().StripShown) {
        if (DialogCallback strip = registeredCallback(shell.dialogs.frame, dlg101::VisAO)) {
            strip(shell.dialogs.frame, dlg101::VisAO, CLICKED);
        }
    }
    const int s = store.cursors.at(g).seq;
    DialogRecord& tableDialog = shell.dialogs.tableView;
    showWindow(shell.dialogs.tabHost.window, false);
    showWindow(tableDialog.window, true);
    DLGSETTEXT(tableDialog, dlg139::StatusText, " ");
    DLGSETTEXT(tableDialog, dlg139::TableView, fixedWidth(formDefinition().group(g).groupTitle, 60));
    if (QWidget* title = dialogControl(tableDialog, dlg139::TableView)) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    entry.TableGroup = g;
    entry.currentGroup = -g;
    setupNavigation(store, -g);
    // The mark column shows the marks as they stand (TableRows): those a tab change or a search
    // left are gone before any row is drawn.
    TableViewState& table = tableViewState();
    table.RangeFrom = 0;
    table.RangeTo = 0;
    BUILD_TABLE(g);
    FILL_TABLE(store, g);
    // Called without kept widths, so every field column is fitted; the mark column, which the fit
    // passes over, keeps the width BUILD_TABLE gave it.
    fitColumnsToValues();
    if (s >= 1) {
        LISTVIEW_ENSUREVISIBLE(table.TableListView, s - 1, false);
        LISTVIEW_SETITEMSTATE(table.TableListView, s - 1, kStateSelected | kStateFocused, kStateSelected | kStateFocused);
    }
    entry.TableMode = true;
}

void INIT_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    (void)controlId;
    if (eventKind != INIT) return;
    // templateId alone decides which set-up runs; controlId plays no part. SHOW_TABLE relies on
    // this when it calls here directly to set up the chooser each time its button opens it.
    if (dialog.templateId == dlg139::Template) initTableDialog(dialog);
    if (dialog.templateId == dlg140::Template) initColumnChooser(dialog);
}

void BUILD_TABLE(int group) {
    TableViewState& table = tableViewState();
    const WindowHandle list = table.TableListView;
    if (list == kNoWindow || group < 1 || group > kMaxGroups) return;
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    table.ColumnFields.fill(0);
    std::vector<ListViewColumn> columns{
        {"---", startWidth(list, entry.ColumnWidths.at(group).at(0), "---"), ListViewAlign::Center}};
    std::vector<int> fields;
    std::vector<std::string> labels;
    for (const int f : entry.TableColumns.at(group)) {
        // Numbers outside the group's fields are skipped, and the cap keeps k + 1 below within
        // ColumnFields, which has kMaxFields + 1 places. Choices 3, 0, 5 in a group of six fields
        // give ColumnFields 0, 3, 5 and three columns.
        if (f < 1 || f > fieldCountOf(group) || fields.size() >= static_cast<std::size_t>(kMaxFields)) continue;
        fields.push_back(f);
        labels.push_back(def.field(group, f).label);
    }
    // Headings are made from the kept labels only, so headings[k], fields[k] and list column k + 1
    // belong together.
    const std::vector<std::string> headings = tableHeadings(labels);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const int f = fields[k];
        table.ColumnFields.at(k + 1) = f;
        // typeCode is compared with its trailing blanks, eight characters in all; a trimmed "Tal"
        // would not match and the column would be left-aligned.
        const ListViewAlign align = def.field(group, f).typeCode == "Tal     " ? ListViewAlign::Right : ListViewAlign::Left;
        const int width = startWidth(list, entry.ColumnWidths.at(group).at(static_cast<std::size_t>(f)), headings[k]);
        columns.push_back({headings[k], width, align});
    }
    setColumns(list, table.TableColumnCount, columns);
    table.TableColumnCount = static_cast<int>(columns.size());
}

void FILL_TABLE(StoreState& store, int group) {
    const WindowHandle list = tableViewState().TableListView;
    if (list == kNoWindow || group < 1 || group > kMaxGroups) return;
    const WaitCursor hourglass;
    PROGRESS(0, 0);
    P_MESSAGE("Jeg opbygger tabellen");
    std::vector<std::int32_t> posts = tablePosts(store, group, [](std::int32_t found, std::int32_t records) {
        PROGRESS(found, records);
        P_STATUS(decimal(found) + " / " + decimal(records));
    });
    // The size is taken before posts is moved into TableRows, since a moved-from vector can no
    // longer be relied on for it. The owner goes in before the count, so the new rows are asked of
    // the new owner.
    const auto rows = static_cast<int>(posts.size());
    LISTVIEW_SETOWNERDATA(list, std::make_shared<TableRows>(store, group, std::move(posts)));
    LISTVIEW_SETITEMCOUNT(list, rows);
    PROGRESS(-1, 0);
}

std::map<int, int> shownColumnWidths() {
    const TableViewState& table = tableViewState();
    std::map<int, int> widths;
    // The map is keyed by field: if a field stands in two columns, the later column's width is the
    // one returned.
    for (int c = 0; c < table.TableColumnCount; ++c)
        widths[table.ColumnFields.at(static_cast<std::size_t>(c))] = LISTVIEW_GETCOLUMNWIDTH(table.TableListView, c);
    return widths;
}

void fitColumnsToValues(const std::map<int, int>& kept) {
    const TableViewState& table = tableViewState();
    for (int c = 1; c < table.TableColumnCount; ++c) {
        const auto width = kept.find(table.ColumnFields.at(static_cast<std::size_t>(c)));
        LISTVIEW_SETCOLUMNWIDTH(table.TableListView, c, width != kept.end() ? width->second : kFitContents);
    }
}

void SHOW_TABLE(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != CLICKED) return;
    StoreState& store = storeState();
    TableViewState& table = tableViewState();
    ShellState& shell = shellState();
    switch (controlId) {
        case dlg139::Fra:
            markSelectedRow(table.RangeFrom);
            repaintMarks();
            return;
        case dlg139::Til:
            markSelectedRow(table.RangeTo);
            repaintMarks();
            return;
        case dlg139::Reset:
            table.RangeFrom = 0;
            table.RangeTo = 0;
            repaintMarks();
            return;
        case dlg139::Print:
            printTableRange(store);
            return;
        case dlg139::EnkeltPost:
        case dlg139::Tilbage:
            leaveTable(store, controlId == dlg139::EnkeltPost);
            return;
        case dlg139::Feltopsaetning:
            showWindow(shell.dialogs.columnChooser.window, true);
            // A chooser that is already open may lie behind another window; raise brings it to the
            // front.
            if (QWidget* chooser = widgetOf(shell.dialogs.columnChooser.window)) chooser->raise();
            INIT_TABLE(shell.dialogs.columnChooser, dlg140::Template, INIT);
            return;
        default:
            WARN("List View Knap - mangler programmering");
    }
}

}  // namespace vurn
