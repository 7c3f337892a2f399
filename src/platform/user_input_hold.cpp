#include "platform/user_input_hold.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/dialog_layer.h"

namespace vurn {

UserInputHold::UserInputHold(std::function<void()> onEscape) : onEscape_(std::move(onEscape)) {
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputHold::~UserInputHold() { QCoreApplication::instance()->removeEventFilter(this); }

bool UserInputHold::eventFilter(QObject*, QEvent* event) {
    if (modalWindowOpen()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return true;
            if (!onEscape_) return false;
            if (event->type() == QEvent::KeyPress) onEscape_();
            return true;
        }
        case QEvent::ShortcutOverride:
            event->accept();  // an accepted override keeps the key from firing a shortcut
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace vurn
