#include "platform/list_tab_stops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace vurn {
namespace {

// Draws an entry's columns from their tab stops; a column past the last stop follows the one
// before it after one character's room.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(std::vector<int> dialogUnits, QObject* parent)
        : QStyledItemDelegate(parent), stops(std::move(dialogUnits)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStringList columns = item.text.split(QLatin1Char('\t'));
        item.text.clear();
        QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        const QFontMetrics metrics(item.font);
        painter->save();
        painter->setFont(item.font);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        int x = 0;
        for (int k = 0; k < columns.size(); ++k) {
            if (k > 0) {
                const auto stop = static_cast<std::size_t>(k - 1);
                x = stop < stops.size() ? stops[stop] * metrics.averageCharWidth() / 4
                                        : x + metrics.horizontalAdvance(columns[k - 1]) + metrics.averageCharWidth();
            }
            const QRect cell(area.left() + x, area.top(), std::max(0, area.width() - x), area.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, columns[k]);
        }
        painter->restore();
    }

    const std::vector<int> stops;  // dialog units
};

}  // namespace

bool setListTabStops(DialogRecord& dialog, int controlId, const std::vector<int>& dialogUnits) {
    auto* list = qobject_cast<QListWidget*>(dialogControl(dialog, controlId));
    if (list == nullptr) return false;
    QAbstractItemDelegate* before = list->itemDelegate();
    list->setItemDelegate(new TabStopDelegate(dialogUnits, list));
    if (before != nullptr && before->parent() == list) before->deleteLater();
    list->viewport()->update();
    return true;
}

std::vector<int> listTabStops(const DialogRecord& dialog, int controlId) {
    auto* list = qobject_cast<QListWidget*>(dialogControl(dialog, controlId));
    const auto* delegate = list != nullptr ? dynamic_cast<const TabStopDelegate*>(list->itemDelegate()) : nullptr;
    return delegate != nullptr ? delegate->stops : std::vector<int>{};
}

}  // namespace vurn
