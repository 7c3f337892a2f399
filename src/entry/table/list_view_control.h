#pragma once
// LISTVIEWCONTROL: one routine per list-view operation the table view, the column chooser, the
// linked-records list and the input filters use, on a list view of a dialog template reached by
// its window handle. Rows and columns are 0-based; every routine answers what the operation gives
// (a count, an index, a width, or true/false) and keeps nothing between calls except the owner of
// an owner-data list (below).
//
//   const WindowHandle list = handleOf(dialogControl(table, 1118));
//   LISTVIEW_INSERTCOLUMN(list, 0, {"---", 20, ListViewAlign::Center});
//   const int row = LISTVIEW_INSERTITEM(list, {0, 0, ""});
//   if (!LISTVIEW_SETITEMTEXT(list, row, 1, "Maren")) WARN("ListView problem");
//   LISTVIEW_SETCOLUMNWIDTH(list, 1, kFitContents);
//
// A list view is one of two kinds, by its class in the dialog template. An ordinary list (a
// QTreeWidget) holds the texts of its rows. An owner-data list (a QTableView, the table view's
// list) holds no texts of its own: the number of its rows is set with LISTVIEW_SETITEMCOUNT, and
// the text of a cell is asked of the owner only when the view draws it or a caller reads it. Its
// rows have one fixed height, so a table of 100,000 records is laid out as fast as one of ten and
// reads the records as they scroll into view.
//
//   LISTVIEW_SETOWNERDATA(list, std::make_shared<TableRows>(store, g, posts));
//   LISTVIEW_SETITEMCOUNT(list, static_cast<int>(posts.size()));
#include <chrono>
#include <memory>
#include <string>

#include "core/character_widths.h"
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
// width kFitContents: the widest of the heading and the cells. An owner-data list is fitted at
// once to the rows in view and the nearest others, 50 rows in all; when it has more rows, its
// owner measures every row on the event loop once the list is drawn, in slices that hold up no
// key, and the column is widened to the widest of them when that is done (unless its width was
// set meanwhile).
bool LISTVIEW_SETCOLUMNWIDTH(WindowHandle h, int column, int width);
// Inserts a row before record.item (at the end when that is past it) with record.text in
// column 0; answers the new row's index. Refused (-1) in an owner-data list.
int LISTVIEW_INSERTITEM(WindowHandle h, const ListViewItem& record);
// In an owner-data list the text is shown instead of the owner's until the next
// LISTVIEW_SETITEMCOUNT.
bool LISTVIEW_SETITEMTEXT(WindowHandle h, int item, int subItem, const std::string& text);
// The cell's text cut to maxLength - 1 characters (room for an ending NUL); answers its length.
int LISTVIEW_GETITEMTEXT(WindowHandle h, int item, int subItem, std::string& text, int maxLength);
int LISTVIEW_GETITEMCOUNT(WindowHandle h);
// An owner-data list gets exactly count rows (the rows up to count stay, every text set on
// them with LISTVIEW_SETITEMTEXT is dropped, and the owner is asked afresh). An ordinary list
// gets its rows from LISTVIEW_INSERTITEM: there the count only announces them.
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

// The owner of an owner-data list: the text of row item's cell subItem (cp1252), asked
// whenever the view draws the cell or a caller reads it, so it answers from what it keeps of
// the rows in view, or reads them.
class ListViewOwnerData {
public:
    virtual ~ListViewOwnerData() = default;
    virtual std::string cellText(int item, int subItem) = 0;
    // The widest text of each column over every row, by the widths of the list's font, measured
    // a slice at a time so that LISTVIEW_SETCOLUMNWIDTH's kFitContents widens a column to every
    // row, not only to those around the view: each call goes on for about `slice` from where the
    // one before stopped (from the first row when the widths or the columns changed) and answers
    // whether every row is measured now. An owner that cannot tell is done at once.
    virtual bool measureRows(const CharacterWidths& widths, std::chrono::microseconds slice) {
        (void)widths;
        (void)slice;
        return true;
    }
    // The widest text of column subItem over the rows measured; row -1: none, or the owner
    // cannot tell.
    virtual WidestText widestText(int subItem) {
        (void)subItem;
        return {};
    }
};
// Gives owner-data list h this owner (replacing the one before; the list keeps it). Refused
// (false) by an ordinary list.
bool LISTVIEW_SETOWNERDATA(WindowHandle h, std::shared_ptr<ListViewOwnerData> owner);
// Draws rows first..last again, with the texts their owner gives now.
bool LISTVIEW_REDRAWITEMS(WindowHandle h, int first, int last);

}  // namespace vurn
