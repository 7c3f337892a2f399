#include "lens/listing_view.h"

#include <QListView>
#include <algorithm>
#include <climits>

#include "platform/qt_text.h"

namespace vurn {
namespace {

constexpr int kTextMargins = 8;  // a row's margins on both sides of its text

const TextLines& noLines() {
    static const TextLines none;
    return none;
}

}  // namespace

ListingLines* ListingLines::of(QListView* view) {
    if (auto* lines = dynamic_cast<ListingLines*>(view->model())) return lines;
    return new ListingLines(view);
}

ListingLines::ListingLines(QListView* view) : QAbstractListModel(view), view_(view) {
    view->setModel(this);
    view->setUniformItemSizes(true);       // no row is measured: every row is one line of one font
    view->setTextElideMode(Qt::ElideNone);  // a line wider than the list runs on, never cut with "..."
}

void ListingLines::show(const TextLines* lines) {
    beginResetModel();
    lines_ = lines;
    lastRowSize_ = QSize();
    endResetModel();
    const TextLines& shown = this->lines();
    if (shown.empty()) return;
    // The font is monospaced: the longest line is the one with the most characters (a cp1252
    // byte is one character), which the lines know.
    const int lastRow = static_cast<int>(shown.size()) - 1;
    const int height = view_->sizeHintForRow(lastRow);  // asked before the last row has a size of its own
    lastRowSize_ = QSize(view_->fontMetrics().horizontalAdvance(toQString(shown[shown.longest()])) + kTextMargins, height);
    const QModelIndex last = index(lastRow);
    emit dataChanged(last, last, {Qt::SizeHintRole});
}

const TextLines& ListingLines::lines() const { return lines_ != nullptr ? *lines_ : noLines(); }

int ListingLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(lines().size(), INT_MAX));
}

QModelIndex ListingLines::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0 || parent.isValid() || static_cast<std::size_t>(row) >= lines().size()) return {};
    return createIndex(row, column);
}

QVariant ListingLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) return toQString(lines()[row]);
    // With uniform item sizes the view takes the size of every row from the last one.
    if (role == Qt::SizeHintRole && index.row() == rowCount() - 1 && lastRowSize_.isValid()) return lastRowSize_;
    return {};
}

}  // namespace vurn
