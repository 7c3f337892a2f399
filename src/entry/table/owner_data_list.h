#pragma once
// OwnerDataList: the model of an owner-data list view, a QTableView of a dialog template (the
// table view's list). It holds the columns (heading and alignment), the number of rows and the
// texts set on single cells; every other cell's text is asked of the owner when the view draws it
// or a caller reads it. The view lays out no row: its rows have one fixed height, so 100,000 rows
// cost what a screenful costs. The list-view wrappers (list_view_control.h) are its only callers.
//
//   OwnerDataList* rows = OwnerDataList::of(widgetOf(h));  // nullptr: an ordinary list view
//   rows->setOwner(std::make_shared<TableRows>(store, g, posts));
//   rows->setCount(static_cast<int>(posts.size()));
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "entry/table/list_view_control.h"

class QTableView;
class QWidget;

namespace vurn {

class OwnerDataList : public QAbstractTableModel {
public:
    // The model of w when w is an owner-data list view (a QTableView), made and set on the view
    // the first time it is asked for; nullptr for any other widget.
    static OwnerDataList* of(QWidget* w);

    QTableView* view() const { return view_; }
    int count() const { return count_; }
    int columns() const { return static_cast<int>(columns_.size()); }

    void setOwner(std::shared_ptr<ListViewOwnerData> owner);
    // Exactly count rows; the texts set on cells are dropped and the owner is asked afresh.
    void setCount(int count);
    // Column at (0..columns()) gets the look of record; the columns from it move one right.
    void insertColumn(int at, const ListViewColumn& record);
    void deleteColumn(int column);
    ListViewColumn column(int column) const;
    void setColumn(int column, const ListViewColumn& record);
    // Column, just fitted to the rows around the view, is widened to the widest text of every
    // row once the owner has measured them: in slices on the event loop from the list's next
    // paint on, paused while the list is hidden. A column whose width is set meanwhile, or a new
    // owner, count or column layout, drops the widening. Nothing to do when the fit saw every row.
    void widenToEveryRow(int column);
    // Whether a column waits for the owner's measure of every row.
    bool widening() const { return !widening_.empty(); }
    // A text shown in the cell instead of the owner's until the next setCount.
    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // A new font of the view (the window's layout sets it) gives the rows their new height.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OwnerDataList(QTableView* view);

    // One slice of the owner's measure; at its end the columns waiting are widened.
    void measureSlice();
    // The width column needs for the widest text the owner measured, with the margins the view
    // gives a cell's text (and its grid line); 0 when the owner cannot tell.
    int widestCellWidth(int column);
    const CharacterWidths& characterWidths();

    struct Column {
        QString heading;
        Qt::Alignment alignment;
    };

    QTableView* view_;
    // The view's viewport as it was when the list was made, kept so that the event filter tells
    // its events by address alone: while the view is being destroyed its children still send
    // events, and a call on the half-destroyed view (viewport()) is undefined.
    QWidget* viewport_;
    int count_ = 0;
    std::vector<Column> columns_;
    std::shared_ptr<ListViewOwnerData> owner_;
    QHash<QPair<int, int>, QString> ownTexts_;  // by (row, column)
    CharacterWidths widths_{};                  // of widthsFont_, made when a width is first asked
    std::optional<QFont> widthsFont_;
    std::map<int, int> widening_;               // the width each column waiting was fitted to, by column
    QTimer slices_;                             // the owner's measure, a slice at each timeout
};

// The Qt alignment of a list-view column's, and back.
Qt::Alignment alignmentOf(ListViewAlign align);
ListViewAlign alignOf(int alignment);

}  // namespace vurn
