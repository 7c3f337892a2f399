#include "platform/list_tab_stops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/layer_dialog.h"

namespace vurn {
namespace {

// The x of each column of a line, from 0 at the line's start.
std::vector<int> columnStarts(const QStringList& columns, const std::vector<int>& stops, const QFontMetrics& metrics) {
    std::vector<int> starts;
    starts.reserve(static_cast<std::size_t>(columns.size()));
    int x = 0;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        if (k > 0) {
            const int end = x + metrics.horizontalAdvance(columns[k - 1]);
            const int earliest = end + metrics.horizontalAdvance(QLatin1Char(' '));
            int next = end + metrics.averageCharWidth();
            for (const int stop : stops) {
                const int stopX = stop * metrics.averageCharWidth() / 4;
                if (stopX >= earliest) {
                    next = stopX;
                    break;
                }
            }
            x = next;
        }
        starts.push_back(x);
    }
    return starts;
}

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
        const std::vector<int> starts = columnStarts(columns, stops, metrics);
        painter->save();
        painter->setFont(item.font);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const int x = starts[static_cast<std::size_t>(k)];
            const QRect cell(area.left() + x, area.top(), std::max(0, area.width() - x), area.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, columns[k]);
        }
        painter->restore();
    }

    // As wide as the columns are drawn (and the style's margin on either side of an item's
    // text), so that the list scrolls to the end of its widest line and no further.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
        const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1);
        return {margins + tabbedLineWidth(item.text, stops, QFontMetrics(item.font)),
                QStyledItemDelegate::sizeHint(option, index).height()};
    }

    const std::vector<int> stops;  // dialog units
};

}  // namespace

int tabbedLineWidth(const QString& line, const std::vector<int>& dialogUnits, const QFontMetrics& metrics) {
    const QStringList columns = line.split(QLatin1Char('\t'));
    const std::vector<int> starts = columnStarts(columns, dialogUnits, metrics);
    // the blanks that pad a line to its fixed width take no room on the screen
    QString last = columns.back();
    while (last.endsWith(QLatin1Char(' '))) last.chop(1);
    return starts.back() + metrics.horizontalAdvance(last);
}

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

void fitDialogToWidestLine(DialogRecord& dialog, int controlId) {
    auto* list = qobject_cast<QListWidget*>(dialogControl(dialog, controlId));
    QWidget* window = dialogWidget(dialog);
    if (list == nullptr || window == nullptr) return;
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.widget = list;
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        widest = std::max(widest, list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width());
    }
    const int templateWidth = templateGeometry(window).width();
    window->resize(templateWidth, window->height());
    if (window->layout() != nullptr) window->layout()->activate();
    // what the window holds besides the list's inside: its frame, the scroll bar, the buttons
    // (the list's inside from its frame: a window not yet shown has not laid out its viewport)
    const int inside = list->width() - 2 * list->frameWidth();
    const int around = window->width() - inside + list->verticalScrollBar()->sizeHint().width();
    const QScreen* screen = window->screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : templateWidth;
    window->resize(std::clamp(widest + around, templateWidth, std::max(templateWidth, screenWidth)), window->height());
}

}  // namespace vurn
