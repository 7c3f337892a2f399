#include "entry/table/owner_data_list.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/qt_text.h"

namespace vurn {
namespace {

// The rows whose cells a fit of a column to its contents draws to measure them: those in view and
// the nearest others, up to this many (the owner tells the widest of the others).
constexpr int kFitRows = 50;
// Above and below the text of a row, together.
constexpr int kRowMargin = 4;
// The owner's measure of every row goes on for this long before the event loop runs again: a
// key pressed meanwhile waits no longer, well within a frame.
constexpr std::chrono::microseconds kMeasureSlice{2000};

// The one height of every row, by the view's font.
void fixRowHeight(QTableView& view) {
    QHeaderView* rows = view.verticalHeader();
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(view.fontMetrics().height() + kRowMargin);
}

}  // namespace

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

OwnerDataList* OwnerDataList::of(QWidget* w) {
    auto* view = qobject_cast<QTableView*>(w);
    if (view == nullptr) return nullptr;
    if (auto* rows = dynamic_cast<OwnerDataList*>(view->model())) return rows;
    return new OwnerDataList(view);
}

OwnerDataList::OwnerDataList(QTableView* view)
    : QAbstractTableModel(view), view_(view), viewport_(view->viewport()) {
    view->setModel(this);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixRowHeight(*view);
    QHeaderView* headings = view->horizontalHeader();
    // A column is as wide as it is given, as in a list view; a stretched last column would keep
    // the whole view's width once columns are added after it.
    headings->setStretchLastSection(false);
    headings->setMinimumSectionSize(0);
    headings->setHighlightSections(false);
    headings->setResizeContentsPrecision(kFitRows);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setTabKeyNavigation(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->installEventFilter(this);
    viewport_->installEventFilter(this);
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, [this] { measureSlice(); });
}

bool OwnerDataList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::FontChange) fixRowHeight(*view_);
    // the measure of every row begins once the rows fitted are shown
    if (watched == viewport_ && event->type() == QEvent::Paint && !widening_.empty() && !slices_.isActive()) {
        slices_.start();
    }
    return false;
}

void OwnerDataList::setOwner(std::shared_ptr<ListViewOwnerData> owner) {
    owner_ = std::move(owner);
    widening_.clear();
    view_->viewport()->update();
}

void OwnerDataList::setCount(int count) {
    ownTexts_.clear();
    widening_.clear();
    if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    } else if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }
    view_->viewport()->update();
}

void OwnerDataList::insertColumn(int at, const ListViewColumn& record) {
    // the owner answers by column: the texts set on cells would stand in the wrong column
    ownTexts_.clear();
    widening_.clear();
    beginInsertColumns({}, at, at);
    columns_.insert(columns_.begin() + at, {qs(record.text), alignmentOf(record.align)});
    endInsertColumns();
    view_->setColumnWidth(at, std::max(record.width, 0));
}

void OwnerDataList::deleteColumn(int column) {
    ownTexts_.clear();
    widening_.clear();
    beginRemoveColumns({}, column, column);
    columns_.erase(columns_.begin() + column);
    endRemoveColumns();
}

ListViewColumn OwnerDataList::column(int column) const {
    const Column& look = columns_.at(static_cast<std::size_t>(column));
    return {fromQString(look.heading), view_->columnWidth(column), alignOf(look.alignment)};
}

void OwnerDataList::setColumn(int column, const ListViewColumn& record) {
    columns_.at(static_cast<std::size_t>(column)) = {qs(record.text), alignmentOf(record.align)};
    widening_.erase(column);
    view_->setColumnWidth(column, std::max(record.width, 0));
    emit headerDataChanged(Qt::Horizontal, column, column);
    view_->viewport()->update();
}

void OwnerDataList::widenToEveryRow(int column) {
    if (owner_ == nullptr || column < 0 || column >= columns() || count_ <= kFitRows) return;
    widening_[column] = view_->columnWidth(column);
    view_->viewport()->update();
}

void OwnerDataList::measureSlice() {
    // a hidden list goes on at its next paint
    if (widening_.empty() || owner_ == nullptr || !view_->isVisible()) {
        slices_.stop();
        return;
    }
    if (!owner_->measureRows(characterWidths(), kMeasureSlice)) return;
    slices_.stop();
    for (const auto& [column, fitted] : std::exchange(widening_, {})) {
        if (column >= columns() || view_->columnWidth(column) != fitted) continue;  // set meanwhile
        const int widest = widestCellWidth(column);
        if (widest > fitted) view_->setColumnWidth(column, widest);
    }
}

const CharacterWidths& OwnerDataList::characterWidths() {
    const QFont font = view_->font();
    if (widthsFont_ != font) {
        const QFontMetricsF metrics(font);
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            widths_[c] = metrics.horizontalAdvance(qs(std::string(1, static_cast<char>(c))));
        }
        widthsFont_ = font;
    }
    return widths_;
}

int OwnerDataList::widestCellWidth(int column) {
    const WidestText widest = owner_->widestText(column);
    if (widest.row < 0 || widest.row >= count_) return 0;
    // The margins around a cell's text, as the view measures the cell that holds the widest.
    const QModelIndex cell = index(widest.row, column);
    const int measured = view_->sizeHintForIndex(cell).width();
    const int margins = measured - QFontMetrics(view_->font()).horizontalAdvance(text(widest.row, column));
    const int grid = view_->showGrid() ? 1 : 0;
    return std::max(measured, static_cast<int>(std::ceil(widest.width)) + margins) + grid;
}

void OwnerDataList::setText(int row, int column, const QString& text) {
    ownTexts_.insert({row, column}, text);
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

QString OwnerDataList::text(int row, int column) const {
    if (const auto own = ownTexts_.constFind({row, column}); own != ownTexts_.constEnd()) return *own;
    return owner_ != nullptr ? qs(owner_->cellText(row, column)) : QString();
}

int OwnerDataList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int OwnerDataList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant OwnerDataList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_ || index.column() >= columns()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(columns_[static_cast<std::size_t>(index.column())].alignment);
    }
    return {};
}

QVariant OwnerDataList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns()) return {};
    const Column& look = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return look.heading;
    if (role == Qt::TextAlignmentRole) return static_cast<int>(look.alignment);
    return {};
}

}  // namespace vurn
