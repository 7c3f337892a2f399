#include "entry/table/list_view_control.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/qt_text.h"

namespace vurn {
namespace {

constexpr int kOwnerDataRowType = QTreeWidgetItem::UserType + 1;
// The rows of an owner-data list whose cells a fit to the contents measures: those in view and
// the nearest others, up to this many.
constexpr int kOwnerDataFitRows = 50;

// What an owner-data list keeps: its owner, and the rows that hold a text set on them. Lives as
// a child of its list view, so it goes with the list, after the list's model has deleted the
// rows. Found by its list (of(list)), by the wrappers and by the rows, which hold nothing but
// their place.
class OwnerDataRows : public QObject {
public:
    explicit OwnerDataRows(QTreeWidget* list) : QObject(list), list_(list) { lists()[list] = this; }
    ~OwnerDataRows() override { lists().erase(list_); }
    OwnerDataRows(const OwnerDataRows&) = delete;
    OwnerDataRows& operator=(const OwnerDataRows&) = delete;
    // The owner-data part of a list; nullptr for an ordinary list.
    static OwnerDataRows* of(const QTreeWidget* list) {
        const auto found = lists().find(list);
        return found != lists().end() ? found->second : nullptr;
    }

    void setOwner(std::shared_ptr<ListViewOwnerData> owner) { owner_ = std::move(owner); }
    QString text(int item, int subItem) const {
        return owner_ != nullptr ? qs(owner_->cellText(item, subItem)) : QString();
    }
    // The rows a text was set on (LISTVIEW_SETITEMTEXT), to be dropped with the next count.
    std::vector<int>& rowsWithOwnTexts() { return rowsWithOwnTexts_; }

private:
    // every owner-data list's, by its list
    static std::unordered_map<const QTreeWidget*, OwnerDataRows*>& lists() {
        static std::unordered_map<const QTreeWidget*, OwnerDataRows*> all;
        return all;
    }

    const QTreeWidget* list_;
    std::shared_ptr<ListViewOwnerData> owner_;
    std::vector<int> rowsWithOwnTexts_;
};

// A row of an owner-data list: its place and nothing else. A text set on it (setText) is shown
// instead of the owner's; the cells take the alignment of their column's heading.
class OwnerDataRow : public QTreeWidgetItem {
public:
    explicit OwnerDataRow(int item) : QTreeWidgetItem(kOwnerDataRowType), item_(item) {}

    QVariant data(int column, int role) const override {
        const QVariant own = QTreeWidgetItem::data(column, role);
        if (own.isValid()) return own;
        const QTreeWidget* list = treeWidget();
        if (list == nullptr || column < 0 || column >= list->columnCount()) return own;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const OwnerDataRows* rows = OwnerDataRows::of(list);
            return rows != nullptr ? rows->text(item_, column) : own;
        }
        if (role == Qt::TextAlignmentRole) return list->headerItem()->data(column, role);
        return own;
    }

private:
    int item_;
};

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

QTreeWidget* listOf(WindowHandle h) { return qobject_cast<QTreeWidget*>(widgetOf(h)); }

Qt::Alignment alignmentOf(ListViewAlign align) {
    switch (align) {
        case ListViewAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case ListViewAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ListViewAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ListViewAlign alignOf(int alignment) {
    if ((alignment & Qt::AlignRight) != 0) return ListViewAlign::Right;
    if ((alignment & Qt::AlignHCenter) != 0) return ListViewAlign::Center;
    return ListViewAlign::Left;
}

// The heading alignments of the columns, which the cells of a new row take.
void applyColumnAlignments(QTreeWidget* list, QTreeWidgetItem* row) {
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c) {
        const auto alignment = Qt::Alignment(header->textAlignment(c));
        if (alignment != (Qt::AlignLeft | Qt::AlignVCenter)) row->setTextAlignment(c, alignment);
    }
}

// Row item of the list; nullptr when there is none.
QTreeWidgetItem* rowAt(QTreeWidget* list, int item) {
    return item >= 0 && item < list->topLevelItemCount() ? list->topLevelItem(item) : nullptr;
}

// Drops the texts set on the rows of an owner-data list: its owner answers for every cell again.
void dropOwnTexts(QTreeWidget* list, OwnerDataRows& rows) {
    for (const int item : rows.rowsWithOwnTexts()) {
        QTreeWidgetItem* row = rowAt(list, item);
        for (int c = 0; row != nullptr && c < row->columnCount(); ++c) row->setData(c, Qt::DisplayRole, QVariant());
    }
    rows.rowsWithOwnTexts().clear();
}

// The rows whose own cell texts move with the columns: every row of an ordinary list, none of
// an owner-data list (whose owner answers by column; the texts set on its rows are dropped).
std::vector<QTreeWidgetItem*> rowsWithMovingTexts(QTreeWidget* list) {
    if (OwnerDataRows* rows = OwnerDataRows::of(list)) {
        dropOwnTexts(list, *rows);
        return {};
    }
    std::vector<QTreeWidgetItem*> moving;
    for (int r = 0; r < list->topLevelItemCount(); ++r) moving.push_back(list->topLevelItem(r));
    return moving;
}

}  // namespace

int LISTVIEW_INSERTCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0) return -1;
    const int count = list->columnCount();
    const int at = std::min(column, count);
    QTreeWidgetItem* header = list->headerItem();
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
        for (QTreeWidgetItem* row : rowsWithMovingTexts(list)) {
            for (int c = count; c > at; --c) row->setText(c, row->text(c - 1));
            row->setText(at, QString());
        }
    }
    return at;
}

bool LISTVIEW_DELETECOLUMN(WindowHandle h, int column) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    const int count = list->columnCount();
    QTreeWidgetItem* header = list->headerItem();
    const std::vector<QTreeWidgetItem*> rows = rowsWithMovingTexts(list);
    for (int c = column; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c + 1)));
        list->setColumnWidth(c, list->columnWidth(c + 1));
        for (QTreeWidgetItem* row : rows) {
            row->setText(c, row->text(c + 1));
            row->setTextAlignment(c, Qt::Alignment(row->textAlignment(c + 1)));
        }
    }
    list->setColumnCount(count - 1);
    return true;
}

bool LISTVIEW_GETCOLUMN(WindowHandle h, int column, ListViewColumn& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    record.text = fromQString(list->headerItem()->text(column));
    record.width = list->columnWidth(column);
    record.align = alignOf(list->headerItem()->textAlignment(column));
    return true;
}

bool LISTVIEW_SETCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    list->headerItem()->setText(column, qs(record.text));
    list->headerItem()->setTextAlignment(column, alignmentOf(record.align));
    list->setColumnWidth(column, record.width);
    return true;
}

int LISTVIEW_GETCOLUMNWIDTH(WindowHandle h, int column) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return 0;
    return list->columnWidth(column);
}

bool LISTVIEW_SETCOLUMNWIDTH(WindowHandle h, int column, int width) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    if (width == kFitContents) {
        const int heading = list->header()->sectionSizeHint(column);
        list->resizeColumnToContents(column);
        list->setColumnWidth(column, std::max(list->columnWidth(column), heading));
    } else {
        list->setColumnWidth(column, std::max(width, 0));
    }
    return true;
}

int LISTVIEW_INSERTITEM(WindowHandle h, const ListViewItem& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || record.item < 0 || OwnerDataRows::of(list) != nullptr) return -1;
    auto* row = new QTreeWidgetItem();
    applyColumnAlignments(list, row);
    if (list->columnCount() > 0) row->setText(0, qs(record.text));
    const int at = std::min(record.item, list->topLevelItemCount());
    list->insertTopLevelItem(at, row);
    return at;
}

bool LISTVIEW_SETITEM(WindowHandle h, const ListViewItem& record) {
    return LISTVIEW_SETITEMTEXT(h, record.item, record.subItem, record.text);
}

bool LISTVIEW_GETITEM(WindowHandle h, ListViewItem& record) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || rowAt(list, record.item) == nullptr) return false;
    if (record.subItem < 0 || record.subItem >= list->columnCount()) return false;
    record.text = fromQString(rowAt(list, record.item)->text(record.subItem));
    return true;
}

bool LISTVIEW_SETITEMTEXT(WindowHandle h, int item, int subItem, const std::string& text) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || subItem < 0 || subItem >= list->columnCount()) return false;
    QTreeWidgetItem* row = rowAt(list, item);
    if (row == nullptr) return false;
    row->setText(subItem, qs(text));
    if (row->type() == kOwnerDataRowType) {
        if (OwnerDataRows* rows = OwnerDataRows::of(list)) rows->rowsWithOwnTexts().push_back(item);
    }
    return true;
}

int LISTVIEW_GETITEMTEXT(WindowHandle h, int item, int subItem, std::string& text, int maxLength) {
    text.clear();
    QTreeWidget* list = listOf(h);
    if (list == nullptr || subItem < 0 || subItem >= list->columnCount()) return 0;
    QTreeWidgetItem* row = rowAt(list, item);
    if (row == nullptr || maxLength <= 0) return 0;
    text = fromQString(row->text(subItem));
    if (static_cast<int>(text.size()) > maxLength - 1) text.resize(static_cast<std::size_t>(maxLength - 1));
    return static_cast<int>(text.size());
}

int LISTVIEW_GETITEMCOUNT(WindowHandle h) {
    QTreeWidget* list = listOf(h);
    return list == nullptr ? 0 : list->topLevelItemCount();
}

bool LISTVIEW_SETITEMCOUNT(WindowHandle h, int count) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || count < 0) return false;
    OwnerDataRows* rows = OwnerDataRows::of(list);
    if (rows == nullptr) return true;
    dropOwnTexts(list, *rows);
    const int shown = list->topLevelItemCount();
    if (count < shown) {
        // all taken out and the first put back, each in one step: the view hears of two
        // changes, not of one a row (which costs it a pass over all its rows each)
        QList<QTreeWidgetItem*> kept = list->invisibleRootItem()->takeChildren();
        qDeleteAll(kept.begin() + count, kept.end());
        kept.erase(kept.begin() + count, kept.end());
        list->addTopLevelItems(kept);
    } else if (count > shown) {
        QList<QTreeWidgetItem*> added;
        added.reserve(count - shown);
        for (int r = shown; r < count; ++r) added.append(new OwnerDataRow(r));
        list->addTopLevelItems(added);
    }
    list->viewport()->update();
    return true;
}

bool LISTVIEW_DELETEALLITEMS(WindowHandle h) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return false;
    if (OwnerDataRows::of(list) != nullptr) return LISTVIEW_SETITEMCOUNT(h, 0);
    list->clear();
    return true;
}

bool LISTVIEW_ENSUREVISIBLE(WindowHandle h, int item, bool partialAllowed) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || item < 0 || item >= list->topLevelItemCount()) return false;
    list->scrollToItem(list->topLevelItem(item),
                       partialAllowed ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    return true;
}

int LISTVIEW_GETNEXTITEM(WindowHandle h, int start, int flags) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return -1;
    for (int r = std::max(start + 1, 0); r < list->topLevelItemCount(); ++r) {
        if ((flags & kNextSelected) == 0 || list->topLevelItem(r)->isSelected()) return r;
    }
    return -1;
}

int LISTVIEW_GETSELECTEDCOUNT(WindowHandle h) {
    QTreeWidget* list = listOf(h);
    return list == nullptr ? 0 : static_cast<int>(list->selectedItems().size());
}

bool LISTVIEW_SETITEMSTATE(WindowHandle h, int item, int state, int mask) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || item < -1 || item >= list->topLevelItemCount()) return false;
    const int first = item == -1 ? 0 : item;
    const int last = item == -1 ? list->topLevelItemCount() - 1 : item;
    // a list of single selection holds one selected row: selecting a row deselects the others
    const bool selecting = (mask & kStateSelected) != 0 && (state & kStateSelected) != 0;
    if (selecting && item >= 0 && list->selectionMode() == QAbstractItemView::SingleSelection) list->clearSelection();
    for (int r = first; r <= last; ++r) {
        QTreeWidgetItem* row = list->topLevelItem(r);
        if ((mask & kStateSelected) != 0) row->setSelected((state & kStateSelected) != 0);
        if ((mask & kStateFocused) != 0 && (state & kStateFocused) != 0) {
            list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        }
    }
    // Drawn now, together with whatever else of the window waits to be drawn (the table just
    // shown, its columns just set): the list is then drawn once, not at once and again when the
    // event loop draws the rest.
    list->viewport()->update();
    QCoreApplication::sendPostedEvents(list->window(), QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(list->window(), QEvent::UpdateRequest);
    return true;
}

int LISTVIEW_GETSTRINGWIDTH(WindowHandle h, const std::string& text) {
    QTreeWidget* list = listOf(h);
    return list == nullptr ? 0 : list->fontMetrics().horizontalAdvance(qs(text));
}

WindowHandle LISTVIEW_GETHEADER(WindowHandle h) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return kNoWindow;
    const WindowHandle header = handleOf(list->header());
    return header != kNoWindow ? header : registerWindow(list->header());
}

bool LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(WindowHandle h, int style) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return false;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior((style & kStyleFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                                   : QAbstractItemView::SelectItems);
    QAbstractItemDelegate* before = list->itemDelegate();
    list->setItemDelegate((style & kStyleGridLines) != 0 ? new GridLineDelegate(list) : new QStyledItemDelegate(list));
    if (before != nullptr && before->parent() == list) before->deleteLater();
    return true;
}

bool LISTVIEW_SETOWNERDATA(WindowHandle h, std::shared_ptr<ListViewOwnerData> owner) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return false;
    OwnerDataRows* rows = OwnerDataRows::of(list);
    if (rows == nullptr) {
        list->clear();
        rows = new OwnerDataRows(list);
        // fitting a column to its contents reads the rows in view and those nearest them, not
        // every row's record
        list->header()->setResizeContentsPrecision(kOwnerDataFitRows);
    }
    rows->setOwner(std::move(owner));
    list->viewport()->update();
    return true;
}

bool LISTVIEW_REDRAWITEMS(WindowHandle h, int first, int last) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr || first < 0 || last < first) return false;
    // the view draws only the rows in view: asking it to draw them all costs no more
    list->viewport()->update();
    return true;
}

ListViewHit LISTVIEW_SUBITEMHITTEST(WindowHandle h, int x, int y) {
    QTreeWidget* list = listOf(h);
    if (list == nullptr) return {};
    QTreeWidgetItem* row = list->itemAt(x, y);
    const int column = list->columnAt(x);
    if (row == nullptr || column < 0) return {};
    return {list->indexOfTopLevelItem(row), column};
}

}  // namespace vurn
