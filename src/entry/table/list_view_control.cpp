#include "entry/table/list_view_control.h"

#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "platform/qt_text.h"

namespace vurn {
namespace {

// The rows a fill appended at the end that the view has not yet been given. Lives as a child of
// its list view; whatever it still holds when the list goes is deleted with it.
class PendingRows : public QObject {
public:
    explicit PendingRows(QTreeWidget* list) : QObject(list), list_(list) { setObjectName(name()); }
    static QString name() { return QStringLiteral("vurnPendingRows"); }
    ~PendingRows() override { qDeleteAll(rows_); }

    std::vector<QTreeWidgetItem*>& rows() { return rows_; }

    // Hands the rows to the view in one step.
    void flush() {
        if (rows_.empty()) return;
        QList<QTreeWidgetItem*> items(rows_.begin(), rows_.end());
        rows_.clear();
        list_->addTopLevelItems(items);
    }

    // A flush once control is back in the event loop, so that a fill shows without a further call.
    void flushLater() {
        if (flushQueued_) return;
        flushQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            flushQueued_ = false;
            flush();
        });
    }

private:
    QTreeWidget* list_;
    std::vector<QTreeWidgetItem*> rows_;
    bool flushQueued_ = false;
};

PendingRows& pendingOf(QTreeWidget* list) {
    // Found by name: the class has no meta-object of its own to be found by.
    QObject* pending = list->findChild<QObject*>(PendingRows::name(), Qt::FindDirectChildrenOnly);
    return pending != nullptr ? *static_cast<PendingRows*>(pending) : *new PendingRows(list);
}

// The list view behind h, with its pending rows handed over: for every operation except the
// appending ones.
QTreeWidget* shownList(WindowHandle h) {
    auto* list = qobject_cast<QTreeWidget*>(widgetOf(h));
    if (list != nullptr) pendingOf(list).flush();
    return list;
}

QTreeWidget* anyList(WindowHandle h) { return qobject_cast<QTreeWidget*>(widgetOf(h)); }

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

// The columns' headings and alignments, for the rows made before the view shows them.
struct ColumnLook {
    int count = 0;
    std::vector<Qt::Alignment> alignments;
};

ColumnLook columnLook(QTreeWidget* list) {
    ColumnLook look;
    look.count = list->columnCount();
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < look.count; ++c) look.alignments.push_back(Qt::Alignment(header->textAlignment(c)));
    return look;
}

void applyColumnAlignments(QTreeWidgetItem* row, const ColumnLook& look) {
    for (int c = 0; c < look.count; ++c) {
        if (look.alignments[static_cast<std::size_t>(c)] != (Qt::AlignLeft | Qt::AlignVCenter)) {
            row->setTextAlignment(c, look.alignments[static_cast<std::size_t>(c)]);
        }
    }
}

// Row item of the list, shown or pending; nullptr when there is none.
QTreeWidgetItem* rowAt(QTreeWidget* list, int item) {
    if (item < 0) return nullptr;
    const int shown = list->topLevelItemCount();
    if (item < shown) return list->topLevelItem(item);
    std::vector<QTreeWidgetItem*>& pending = pendingOf(list).rows();
    const auto k = static_cast<std::size_t>(item - shown);
    return k < pending.size() ? pending[k] : nullptr;
}

int rowCount(QTreeWidget* list) {
    return list->topLevelItemCount() + static_cast<int>(pendingOf(list).rows().size());
}

}  // namespace

int LISTVIEW_INSERTCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    QTreeWidget* list = shownList(h);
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
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            for (int c = count; c > at; --c) row->setText(c, row->text(c - 1));
            row->setText(at, QString());
        }
    }
    return at;
}

bool LISTVIEW_DELETECOLUMN(WindowHandle h, int column) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    const int count = list->columnCount();
    QTreeWidgetItem* header = list->headerItem();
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
    list->setColumnCount(count - 1);
    return true;
}

bool LISTVIEW_GETCOLUMN(WindowHandle h, int column, ListViewColumn& record) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    record.text = fromQString(list->headerItem()->text(column));
    record.width = list->columnWidth(column);
    record.align = alignOf(list->headerItem()->textAlignment(column));
    return true;
}

bool LISTVIEW_SETCOLUMN(WindowHandle h, int column, const ListViewColumn& record) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return false;
    list->headerItem()->setText(column, qs(record.text));
    list->headerItem()->setTextAlignment(column, alignmentOf(record.align));
    list->setColumnWidth(column, record.width);
    return true;
}

int LISTVIEW_GETCOLUMNWIDTH(WindowHandle h, int column) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr || column < 0 || column >= list->columnCount()) return 0;
    return list->columnWidth(column);
}

bool LISTVIEW_SETCOLUMNWIDTH(WindowHandle h, int column, int width) {
    QTreeWidget* list = shownList(h);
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
    QTreeWidget* list = anyList(h);
    if (list == nullptr || record.item < 0) return -1;
    const ColumnLook look = columnLook(list);
    auto* row = new QTreeWidgetItem();
    applyColumnAlignments(row, look);
    if (look.count > 0) row->setText(0, qs(record.text));
    PendingRows& pending = pendingOf(list);
    const int count = rowCount(list);
    if (record.item >= count) {
        pending.rows().push_back(row);
        pending.flushLater();
        return count;
    }
    pending.flush();
    list->insertTopLevelItem(record.item, row);
    return record.item;
}

bool LISTVIEW_SETITEM(WindowHandle h, const ListViewItem& record) {
    return LISTVIEW_SETITEMTEXT(h, record.item, record.subItem, record.text);
}

bool LISTVIEW_GETITEM(WindowHandle h, ListViewItem& record) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr || rowAt(list, record.item) == nullptr) return false;
    if (record.subItem < 0 || record.subItem >= list->columnCount()) return false;
    record.text = fromQString(rowAt(list, record.item)->text(record.subItem));
    return true;
}

bool LISTVIEW_SETITEMTEXT(WindowHandle h, int item, int subItem, const std::string& text) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr || subItem < 0 || subItem >= list->columnCount()) return false;
    QTreeWidgetItem* row = rowAt(list, item);
    if (row == nullptr) return false;
    row->setText(subItem, qs(text));
    return true;
}

int LISTVIEW_GETITEMTEXT(WindowHandle h, int item, int subItem, std::string& text, int maxLength) {
    text.clear();
    QTreeWidget* list = anyList(h);
    if (list == nullptr || subItem < 0 || subItem >= list->columnCount()) return 0;
    QTreeWidgetItem* row = rowAt(list, item);
    if (row == nullptr || maxLength <= 0) return 0;
    text = fromQString(row->text(subItem));
    if (static_cast<int>(text.size()) > maxLength - 1) text.resize(static_cast<std::size_t>(maxLength - 1));
    return static_cast<int>(text.size());
}

int LISTVIEW_GETITEMCOUNT(WindowHandle h) {
    QTreeWidget* list = anyList(h);
    return list == nullptr ? 0 : rowCount(list);
}

bool LISTVIEW_SETITEMCOUNT(WindowHandle h, int count) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr || count < 0) return false;
    pendingOf(list).rows().reserve(static_cast<std::size_t>(count));
    return true;
}

bool LISTVIEW_DELETEALLITEMS(WindowHandle h) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr) return false;
    std::vector<QTreeWidgetItem*>& pending = pendingOf(list).rows();
    qDeleteAll(pending);
    pending.clear();
    list->clear();
    return true;
}

bool LISTVIEW_ENSUREVISIBLE(WindowHandle h, int item, bool partialAllowed) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr || item < 0 || item >= list->topLevelItemCount()) return false;
    list->scrollToItem(list->topLevelItem(item),
                       partialAllowed ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    return true;
}

int LISTVIEW_GETNEXTITEM(WindowHandle h, int start, int flags) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr) return -1;
    for (int r = std::max(start + 1, 0); r < list->topLevelItemCount(); ++r) {
        if ((flags & kNextSelected) == 0 || list->topLevelItem(r)->isSelected()) return r;
    }
    return -1;
}

int LISTVIEW_GETSELECTEDCOUNT(WindowHandle h) {
    QTreeWidget* list = shownList(h);
    return list == nullptr ? 0 : static_cast<int>(list->selectedItems().size());
}

bool LISTVIEW_SETITEMSTATE(WindowHandle h, int item, int state, int mask) {
    QTreeWidget* list = shownList(h);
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
    list->viewport()->repaint();
    return true;
}

int LISTVIEW_GETSTRINGWIDTH(WindowHandle h, const std::string& text) {
    QTreeWidget* list = anyList(h);
    return list == nullptr ? 0 : list->fontMetrics().horizontalAdvance(qs(text));
}

WindowHandle LISTVIEW_GETHEADER(WindowHandle h) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr) return kNoWindow;
    const WindowHandle header = handleOf(list->header());
    return header != kNoWindow ? header : registerWindow(list->header());
}

bool LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(WindowHandle h, int style) {
    QTreeWidget* list = anyList(h);
    if (list == nullptr) return false;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior((style & kStyleFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                                   : QAbstractItemView::SelectItems);
    // An item rule of a style sheet replaces the style's drawing of the selection: the selected
    // row gets its colour back here, or its text (in the selection's text colour) is not seen.
    list->setStyleSheet((style & kStyleGridLines) != 0
                            ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid);"
                                             " border-bottom: 1px solid palette(mid); }"
                                             " QTreeView::item:selected { background: palette(highlight);"
                                             " color: palette(highlighted-text); }")
                            : QString());
    return true;
}

ListViewHit LISTVIEW_SUBITEMHITTEST(WindowHandle h, int x, int y) {
    QTreeWidget* list = shownList(h);
    if (list == nullptr) return {};
    QTreeWidgetItem* row = list->itemAt(x, y);
    const int column = list->columnAt(x);
    if (row == nullptr || column < 0) return {};
    return {list->indexOfTopLevelItem(row), column};
}

}  // namespace vurn
