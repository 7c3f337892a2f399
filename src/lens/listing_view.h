#pragma once
// The tool's list of lines (the listing, or the lines of the base pass): a list view over a
// model of the line count whose rows are made as the view draws them. The lines stay with their
// owner in LensState; the model holds where they are, never a copy, so a listing of 100,000
// lines costs the list what a screenful costs.
//
//   ListingLines* shown = ListingLines::of(view);
//   shown->show(nullptr);              // before the owner changes the lines: an empty list
//   ... lens.listing = the new listing ...
//   shown->show(&lens.listing.lines);  // the view asks for the rows it draws
#include <QAbstractListModel>
#include <QSize>

#include "lens/text_lines.h"

class QListView;

namespace vurn {

class ListingLines : public QAbstractListModel {
public:
    // The model of the view, made and set on it the first time it is asked for.
    static ListingLines* of(QListView* view);

    // Shows the lines; their owner keeps them unchanged until the next show. nullptr: no line.
    // Every row takes the height of one line of the view's font; the last one is as wide as the
    // longest line, so that the view scrolls sideways to the end of every line.
    void show(const TextLines* lines);
    // The lines shown (cp1252).
    const TextLines& lines() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The index of a row, made without asking rowCount and columnCount: the view lays out a
    // list of 100,000 lines by asking for every row's index.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    explicit ListingLines(QListView* view);

    QListView* view_;
    const TextLines* lines_ = nullptr;  // owned by LensState; nullptr: none shown
    QSize lastRowSize_;  // the size the view gives every row; invalid: the delegate's own
};

}  // namespace vurn
