#include "platform/popup_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/qt_text.h"

namespace vurn {

int trackPopupMenu(const std::vector<MenuItem>& items, QPoint screenPoint, WindowHandle owner) {
    QMenu menu(widgetOf(owner));
    for (const MenuItem& item : items) menu.addAction(toQString(item.text))->setData(item.id);
    const QAction* chosen = menu.exec(screenPoint);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

}  // namespace vurn
