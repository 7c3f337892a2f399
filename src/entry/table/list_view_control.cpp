/*
 * Carries out list-view operations on two kinds of Qt view, looking the widget up from its handle
 * afresh in each call, so what lasts between calls lives in the widgets and in OwnerDataList.
 * Where the kinds differ, a routine tries the owner-data list first and falls back to the tree
 * widget; where they do not, it works through the model, heading and selection they have in
 * common. Indexes are checked here, before OwnerDataList is called. The working order is columns
 * first, then rows or a row count, then cell texts, states and fitted widths, since each step
 * refuses or misses what does not exist yet.
 */
#include "entry/table/list_view_control.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "entry/table/owner_data_list.h"
#include "platform/qt_text.h"

namespace vurn {
namespace {

// Draws a cell as the style does, then its grid lines: its right and bottom edges. (A style
// sheet's item rule would draw them too, but every cell would then go through the style
// sheet's rules, which doubles the time a screenful of rows takes to draw.)
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect cell = option.rect;
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
};

// An ordinary list view: rows of its own texts.
QTreeWidget* listOf(WindowHandle h) { return qobject_cast<QTreeWidget*>(widgetOf(h)); }
// An owner-data list view.
OwnerDataList* dataListOf(WindowHandle h) { return OwnerDataList::of(widgetOf(h)); }
// Either kind of list view.
QAbstractItemView* anyListOf(WindowHandle h) {
    // More than a lookup: for a table view without an OwnerDataList as its model,
    // OwnerDataList::of creates one and installs it, so the first routine called on such a view
    // sets it up.
    if (OwnerDataList* rows = dataListOf(h)) return rows->view();
    return listOf(h);
}

// Answers nullptr for a null list or another kind of view. The callers use the result unchecked
// because anyListOf has already given them a tree or a table.
QHeaderView* headingsOf(QAbstractItemView* list) {
    if (auto* tree = qobject_cast<QTreeView*>(list)) return tree->header();
    if (auto* table = qobject_cast<QTableView*>(list)) return table->horizontalHeader();
    return nullptr;
}

int rowCountOf(QAbstractItemView* list) { return list->model()->rowCount(); }
int columnCountOf(QAbstractItemView* list) { return list->model()->columnCount(); }

// The heading alignments of the columns, which the cells of a new row take.
void applyColumnAlignments(QTreeWidget* list, QTreeWidgetItem* row) {
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c) {
        const auto alignment = Qt::Alignment(header->textAlignment(c));
        // A left-aligned column sets nothing on the row, because cells are drawn that way without
        // it.
        if (alignment != (Qt::AlignLeft | Qt::AlignVCenter)) row->setTextAlignment(c, alignment);
    }
}

// Row item of an ordinary list; nullptr when there is none.
QTreeWidgetItem* rowAt(QTreeWidget* list, int item) {
    return item >= 0 && item < list->topLevelItemCount() ? list->topLevelItem(item) : nullptr;
}

// The text of a cell of either kind of list; false when there is no such cell.
bool cellText(WindowHandle h, int item, int subItem, QString& text) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || item < 0 || item >= rowCountOf(list)) return false;
    if (subItem < 0 || subItem >= columnCountOf(list)) return false;
    // Reading through the model serves both kinds: a tree gives the row's stored text, an
    // owner-data list the text set on the cell or else its owner's.
    text = list->model()->index(item, subItem).data(Qt::DisplayRole).toString();
    return true;
}

// The rows with a selected cell, in order.
std::set<int> selectedRows(const QAbstractItemView* list) {
    // The selection's ranges come in no fixed order, and several can touch one row when single
    // cells are selected. The set sorts the rows and holds each once.
    std::set<int> rows;
    for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) rows.insert(r);
    }
    return rows;
}

// Sets the selection and focus bits of rows first..last of either kind of list.
void setRowStates(QAbstractItemView* list, int first, int last, int state, int mask) {
    QItemSelectionModel* selection = list->selectionModel();
    const QAbstractItemModel* model = list->model();
    const int lastColumn = std::max(columnCountOf(list) - 1, 0);
    // A bit outside mask leaves that state alone; a bit in mask but not in state clears it. That
    // holds for selection only: focus can be given to a row here, not taken away.
    if ((mask & kStateSelected) != 0) {
        const QItemSelection rows(model->index(first, 0), model->index(last, lastColumn));
        selection->select(rows, ((state & kStateSelected) != 0 ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::Deselect) |
                                    QItemSelectionModel::Rows);
    }
    if ((mask & kStateFocused) != 0 && (state & kStateFocused) != 0) {
        // NoUpdate moves the focus without disturbing the selection just made. Over a run of rows
        // the focus lands on the last one.
        selection->setCurrentIndex(model->index(last, 0), QItemSelectionModel::NoUpdate);
    }
}

}  // namespace

int LISTVIEW_INSERTCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    if (column < 0) return -1;
    if (OwnerDataList* rows = dataListOf(h)) {
        // An index past the end appends: column 5 in a list of 3 columns becomes 3, and that is
        // the index answered.
        const int at = std::min(column, rows->columns());
        rows->insertColumn(at, record);
        return at;
    }
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return -1;
    const int count = list->columnCount();
    const int at = std::min(column, count);
    QTreeWidgetItem* header = list->headerItem();
    // The tree widget grows only at its right end, so the present columns are read out before the
    // count changes, the new one is put among them, and every heading and width is then written
    // back in the new order.
    std::vector<ListViewColumn> columns(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) LISTVIEW_GETCOLUMN(h, c, columns[static_cast<std::size_t>(c)]);
    columns.insert(columns.begin() + at, record);
    // A column is as wide as it is given, as in a list view, down to the 2 pixels of the
    // linked-records list's empty first column; a stretched last column would keep the whole
    // view's width once columns are added after it.
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    list->setColumnCount(count + 1);
    for (int c = 0; c <= count; ++c) {
        const ListViewColumn& look = columns[static_cast<std::size_t>(c)];
        header->setText(c, qs(look.text));
        header->setTextAlignment(c, alignmentOf(look.align));
        list->setColumnWidth(c, look.width);
    }
    if (at < count) {
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            // Runs from right to left so that each text is read before it is overwritten. With A,
            // B, C and a column inserted at 1, cell 3 takes C, cell 2 takes B, and cell 1 is then
            // emptied: A, "", B, C.
            for (int c = count; c > at; --c) row->setText(c, row->text(c - 1));
            row->setText(at, QString());
        }
    }
    return at;
}

bool LISTVIEW_DELETECOLUMN(WindowHandle h, int column) {
    if (OwnerDataList* rows = dataListOf(h)) {
        if (column < 0 || column >= rows->columns()) return false;
        rows->deleteColumn(column);
        return true;
    }
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    const int count = list->columnCount();
    QTreeWidgetItem* header = list->headerItem();
    // Moves every later column one place left, from left to right so that each is read before it
    // is overwritten. Deleting column 0 of A, B, C gives B, C, C, and the spare last column is
    // then dropped. Deleting the last column moves nothing.
    for (int c = column; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c + 1)));
        list->setColumnWidth(c, list->columnWidth(c + 1));
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            row->setText(c, row->text(c + 1));
            row->setTextAlignment(c, Qt::Alignment(row->textAlignment(c + 1)));
        }
    }
    // Must follow the moves: the last column's heading, width and cells are still read in the
    // final step of the loop.
    list->setColumnCount(count - 1);
    return true;
}

// On false, record is left as it was. The width is the column's present one, after any dragging or
// fitting, not the one it was inserted with.
bool LISTVIEW_GETCOLUMN(WindowHandle h, int column, ListViewColumn& record) {
    if (OwnerDataList* rows = dataListOf(h)) {
        if (column < 0 || column >= rows->columns()) return false;
        record = rows->column(column);
        return true;
    }
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    record.text = fromQString(list->headerItem()->text(column));
    record.width = list->columnWidth(column);
    record.align = alignOf(list->headerItem()->textAlignment(column));
    return true;
}

// Replaces heading, alignment and width together, so a caller changing one of them starts from
// LISTVIEW_GETCOLUMN's record. In an ordinary list the alignment reaches the heading and the rows
// inserted afterwards; rows already there keep theirs. kFitContents has no special meaning here.
bool LISTVIEW_SETCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    if (OwnerDataList* rows = dataListOf(h)) {
        if (column < 0 || column >= rows->columns()) return false;
        rows->setColumn(column, record);
        return true;
    }
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    list->headerItem()->setText(column, qs(record.text));
    list->headerItem()->setTextAlignment(column, alignmentOf(record.align));
    list->setColumnWidth(column, record.width);
    return true;
}

// An answer of 0 can mean a column of no width as well as no such column.
int LISTVIEW_GETCOLUMNWIDTH(WindowHandle h, int column) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || column < 0 || column >= columnCountOf(list)) return 0;
    return headingsOf(list)->sectionSize(column);
}

bool LISTVIEW_SETCOLUMNWIDTH(WindowHandle h, int column, int width) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || column < 0 || column >= columnCountOf(list)) return false;
    QHeaderView* headings = headingsOf(list);
    if (width != kFitContents) {
        // A negative width other than kFitContents becomes 0. A widening still pending for an
        // owner-data list is not cancelled here: OwnerDataList gives it up later, on finding the
        // width different from the fitted one.
        headings->resizeSection(column, std::max(width, 0));
        return true;
    }
    const int heading = headings->sectionSizeHint(column);
    if (auto* table = qobject_cast<QTableView*>(list)) {
        table->resizeColumnToContents(column);
    } else if (auto* tree = qobject_cast<QTreeView*>(list)) {
        tree->resizeColumnToContents(column);
    }
    // The heading's own need is the lower limit: cells needing 40 pixels under a heading needing
    // 65 give a column of 65.
    headings->resizeSection(column, std::max(headings->sectionSize(column), heading));
    // Has to come last, because it notes the column's width at this moment as the fitted one. If
    // the width were changed after it, the later measure would take that for a width set meanwhile
    // and skip the column. With 50 rows or fewer it does nothing.
    if (OwnerDataList* rows = dataListOf(h)) rows->widenToEveryRow(column);
    return true;
}

// Uses only record.item and record.text; record.subItem is ignored, and the other cells are filled
// with LISTVIEW_SETITEMTEXT. The columns should be complete by now, since the row copies its
// alignments from the headings once, here.
int LISTVIEW_INSERTITEM(WindowHandle h, const ListViewItem& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || record.item < 0) return -1;
    auto* row = new QTreeWidgetItem();
    applyColumnAlignments(list, row);
    if (list->columnCount() > 0) row->setText(0, qs(record.text));
    const int at = std::min(record.item, list->topLevelItemCount());
    // The list owns the row from here on and deletes it when it is cleared.
    list->insertTopLevelItem(at, row);
    return at;
}

// The row must already exist, through LISTVIEW_INSERTITEM or LISTVIEW_SETITEMCOUNT according to
// the kind of list; a text for a row beyond the end is refused, not kept for later.
bool LISTVIEW_SETITEMTEXT(WindowHandle h, int item, int subItem, const std::string& text) {
    if (OwnerDataList* rows = dataListOf(h)) {
        if (item < 0 || item >= rows->count() || subItem < 0 || subItem >= rows->columns()) return false;
        rows->setText(item, subItem, qs(text));
        return true;
    }
    QTreeWidget* list = listOf(h);
    if (list == nullptr || subItem < 0 || subItem >= list->columnCount()) return false;
    QTreeWidgetItem* row = rowAt(list, item);
    if (row == nullptr) return false;
    row->setText(subItem, qs(text));
    return true;
}

// An answer of 0 does not tell an empty cell from a missing one; text is empty in both cases.
int LISTVIEW_GETITEMTEXT(WindowHandle h, int item, int subItem, std::string& text, int maxLength) {
    text.clear();
    QString cell;
    if (maxLength <= 0 || !cellText(h, item, subItem, cell)) return 0;
    text = fromQString(cell);
    // With maxLength 4, "Maren" comes back as "Mar" and the answer is 3; with maxLength 1 the text
    // is always empty. The cut is made after the conversion to cp1252, where a character is one
    // byte, so none is split.
    if (static_cast<int>(text.size()) > maxLength - 1) text.resize(static_cast<std::size_t>(maxLength - 1));
    return static_cast<int>(text.size());
}

int LISTVIEW_GETITEMCOUNT(WindowHandle h) {
    QAbstractItemView* list = anyListOf(h);
    return list == nullptr ? 0 : rowCountOf(list);
}

bool LISTVIEW_SETITEMCOUNT(WindowHandle h, int count) {
    if (count < 0) return false;
    if (OwnerDataList* rows = dataListOf(h)) {
        rows->setCount(count);
        return true;
    }
    return listOf(h) != nullptr;
}

// The columns and their headings stay in both kinds, so the list can be refilled at once. For an
// owner-data list the owner stays too, while the texts set on cells go.
bool LISTVIEW_DELETEALLITEMS(WindowHandle h) {
    if (dataListOf(h) != nullptr) return LISTVIEW_SETITEMCOUNT(h, 0);
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return false;
    list->clear();
    return true;
}

bool LISTVIEW_ENSUREVISIBLE(WindowHandle h, int item, bool partialAllowed) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || item < 0 || item >= rowCountOf(list)) return false;
    // EnsureVisible scrolls no further than needed, whereas PositionAtCenter moves the row to the
    // middle even if it was in view already. Aiming at column 0 also brings a list scrolled
    // sideways back towards its first column.
    list->scrollTo(list->model()->index(item, 0),
                   partialAllowed ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    return true;
}

// Passing each answer as the next start walks the rows in ascending order until -1. Without
// kNextSelected the next row is answered whatever its state.
int LISTVIEW_GETNEXTITEM(WindowHandle h, int start, int flags) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr) return -1;
    const int from = std::max(start + 1, 0);
    if ((flags & kNextSelected) == 0) return from < rowCountOf(list) ? from : -1;
    int next = -1;
    for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
        // Clips each range to the rows still wanted and keeps the lowest, as the ranges are not
        // sorted. With ranges 7..9 and 2..4 and start 3, from is 4: the first range offers 7, the
        // second offers 4, and 4 is answered. A range ending before from offers nothing.
        const int first = std::max(range.top(), from);
        if (first <= range.bottom() && (next < 0 || first < next)) next = first;
    }
    return next;
}

int LISTVIEW_GETSELECTEDCOUNT(WindowHandle h) {
    QAbstractItemView* list = anyListOf(h);
    return list == nullptr ? 0 : static_cast<int>(selectedRows(list).size());
}

bool LISTVIEW_SETITEMSTATE(WindowHandle h, int item, int state, int mask) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || item < -1 || item >= rowCountOf(list)) return false;
    // a list of single selection holds one selected row: selecting a row deselects the others
    const bool selecting = (mask & kStateSelected) != 0 && (state & kStateSelected) != 0;
    // The selection model does not enforce the view's selection mode, so the old row has to be
    // cleared by hand. Item -1 is exempt: it selects every row even in a list of single selection.
    if (selecting && item >= 0 && list->selectionMode() == QAbstractItemView::SingleSelection) list->clearSelection();
    // Item -1 on an empty list passes the check above and answers true; without this test the run
    // would be rows 0 to -1.
    if (rowCountOf(list) > 0) {
        setRowStates(list, item == -1 ? 0 : item, item == -1 ? rowCountOf(list) - 1 : item, state, mask);
    }
    // Drawn now, together with whatever else of the window waits to be drawn (the table just
    // shown, its columns just set): the list is then drawn once, not at once and again when the
    // event loop draws the rest.
    list->viewport()->update();
    // The layout goes first so that the drawing uses the final sizes. Drawing here can ask an
    // owner for its texts before this routine returns, so owner and row count must already agree.
    QCoreApplication::sendPostedEvents(list->window(), QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(list->window(), QEvent::UpdateRequest);
    return true;
}

// The text alone, without the margins a cell adds around it: a column of exactly this width is too
// narrow for the text.
int LISTVIEW_GETSTRINGWIDTH(WindowHandle h, const std::string& text) {
    QAbstractItemView* list = anyListOf(h);
    return list == nullptr ? 0 : list->fontMetrics().horizontalAdvance(qs(text));
}

WindowHandle LISTVIEW_GETHEADER(WindowHandle h) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr) return kNoWindow;
    QHeaderView* headings = headingsOf(list);
    const WindowHandle header = handleOf(headings);
    // The heading view is registered only while it has no handle, so asking again does not
    // register it twice.
    return header != kNoWindow ? header : registerWindow(headings);
}

// Takes the style as a whole, without a mask: grid lines or full-row selection left out of style
// are switched off. Single selection is set in every case, and kStyleOneClickActivate is not
// looked at here.
bool LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(WindowHandle h, int style) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr) return false;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior((style & kStyleFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                                   : QAbstractItemView::SelectItems);
    if (auto* table = qobject_cast<QTableView*>(list)) {
        table->setShowGrid((style & kStyleGridLines) != 0);
        return true;
    }
    auto* tree = static_cast<QTreeWidget*>(list);
    tree->setRootIsDecorated(false);
    // Lets the tree measure one row and use its height for all, which holds only while the rows
    // are equally high.
    tree->setUniformRowHeights(true);
    QAbstractItemDelegate* before = tree->itemDelegate();
    tree->setItemDelegate((style & kStyleGridLines) != 0 ? new GridLineDelegate(tree) : new QStyledItemDelegate(tree));
    // Setting a delegate does not delete the one before, so repeated calls would pile them up.
    // Only one that belongs to this tree is removed, and by deleteLater, as it may still be in use
    // further up the call stack.
    if (before != nullptr && before->parent() == tree) before->deleteLater();
    return true;
}

// Leaves the number of rows and the texts set on cells as they are, and those texts still hide the
// new owner's, so LISTVIEW_SETITEMCOUNT should follow. A null owner is accepted and gives empty
// cells.
bool LISTVIEW_SETOWNERDATA(WindowHandle h, std::shared_ptr<ListViewOwnerData> owner) {
    OwnerDataList* rows = dataListOf(h);
    if (rows == nullptr) return false;
    rows->setOwner(std::move(owner));
    return true;
}

// Checks only that the run is in order; a last row beyond the end is accepted. Unlike
// LISTVIEW_SETITEMSTATE it does not draw before returning but leaves that to the event loop.
bool LISTVIEW_REDRAWITEMS(WindowHandle h, int first, int last) {
    QAbstractItemView* list = anyListOf(h);
    if (list == nullptr || first < 0 || last < first) return false;
    // the view draws only the rows in view: asking it to draw them all costs no more
    list->viewport()->update();
    return true;
}

}  // namespace vurn
