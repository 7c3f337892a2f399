#pragma once
// LISTVIEWCONTROL: one routine per list-view operation the table view, the column chooser, the
// linked-records list and the input filters use, on a list view (a QTreeWidget of a dialog
// template) reached by its window handle. Rows and columns are 0-based; every routine answers
// what the operation gives (a count, an index, a width, or true/false) and keeps nothing
// between calls except the rows a fill has not yet handed to the view (below).
//
//   const WindowHandle list = handleOf(dialogControl(table, 1118));
//   LISTVIEW_INSERTCOLUMN(list, 0, {"---", 20, ListViewAlign::Center});
//   const int row = LISTVIEW_INSERTITEM(list, {0, 0, ""});
//   if (!LISTVIEW_SETITEMTEXT(list, row, 1, "Maren")) WARN("ListView problem");
//   LISTVIEW_SETCOLUMNWIDTH(list, 1, kFitContents);
//
// Rows inserted one after another at the end are kept aside and handed to the view in one step
// as soon as any other operation reads or shows the list (or control returns to the event
// loop), so that filling 100,000 rows costs no per-row work in the view.
#include <string>

#include "platform/window_handles.h"

namespace vurn {

enum class ListViewAlign { Left, Right, Center };

// A column as it is inserted or read.
struct ListViewColumn {
    std::string text;                         // the heading (cp1252)
    int width = 0;                            // pixels
    ListViewAlign align = ListViewAlign::Left;  // of the heading and the cells
};

// A cell as it is inserted or set.
struct ListViewItem {
    int item = 0;      // the row
    int subItem = 0;   // the column
    std::string text;  // cp1252
};

// LISTVIEW_SETCOLUMNWIDTH's width that sizes the column to its contents.
constexpr int kFitContents = -1;
// LISTVIEW_GETNEXTITEM's flag for the next selected row, and LISTVIEW_SETITEMSTATE's bits.
constexpr int kNextSelected = 2;
constexpr int kStateFocused = 1;
constexpr int kStateSelected = 2;
// LISTVIEW_SETEXTENDEDLISTVIEWSTYLE's bits.
constexpr int kStyleGridLines = 0x1;
constexpr int kStyleFullRowSelect = 0x20;
constexpr int kStyleOneClickActivate = 0x40;  // activation is the input filters' (a click)

// Each routine does nothing and answers 0 / -1 / false when h is no list view.
int LISTVIEW_INSERTCOLUMN(WindowHandle h, int column, const ListViewColumn& record);  // its index, -1
bool LISTVIEW_DELETECOLUMN(WindowHandle h, int column);
bool LISTVIEW_GETCOLUMN(WindowHandle h, int column, ListViewColumn& record);
bool LISTVIEW_SETCOLUMN(WindowHandle h, int column, const ListViewColumn& record);
int LISTVIEW_GETCOLUMNWIDTH(WindowHandle h, int column);
// width kFitContents: the widest of the heading and the cells.
bool LISTVIEW_SETCOLUMNWIDTH(WindowHandle h, int column, int width);
// Inserts a row before record.item (at the end when that is past it) with record.text in
// column 0; answers the new row's index.
int LISTVIEW_INSERTITEM(WindowHandle h, const ListViewItem& record);
// False (refused) when the row or the column does not exist.
bool LISTVIEW_SETITEM(WindowHandle h, const ListViewItem& record);
bool LISTVIEW_GETITEM(WindowHandle h, ListViewItem& record);
bool LISTVIEW_SETITEMTEXT(WindowHandle h, int item, int subItem, const std::string& text);
// The cell's text cut to maxLength - 1 characters (room for an ending NUL); answers its length.
int LISTVIEW_GETITEMTEXT(WindowHandle h, int item, int subItem, std::string& text, int maxLength);
int LISTVIEW_GETITEMCOUNT(WindowHandle h);
// Makes room for count rows in advance; the rows themselves come with LISTVIEW_INSERTITEM.
bool LISTVIEW_SETITEMCOUNT(WindowHandle h, int count);
bool LISTVIEW_DELETEALLITEMS(WindowHandle h);
bool LISTVIEW_ENSUREVISIBLE(WindowHandle h, int item, bool partialAllowed);
// The first row after start (start -1: from the top) that has the flags; -1 when none.
int LISTVIEW_GETNEXTITEM(WindowHandle h, int start, int flags);
int LISTVIEW_GETSELECTEDCOUNT(WindowHandle h);
// Sets the state bits under mask of row item (-1: every row) and repaints the list at once. In a
// list of single selection, selecting a row deselects the row selected before.
bool LISTVIEW_SETITEMSTATE(WindowHandle h, int item, int state, int mask);
// Width in pixels of the text in the list's font.
int LISTVIEW_GETSTRINGWIDTH(WindowHandle h, const std::string& text);
WindowHandle LISTVIEW_GETHEADER(WindowHandle h);
bool LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(WindowHandle h, int style);
// The row and column under a point of the list's viewport; {-1, -1} when none.
struct ListViewHit {
    int item = -1;
    int subItem = -1;
};
ListViewHit LISTVIEW_SUBITEMHITTEST(WindowHandle h, int x, int y);

}  // namespace vurn
