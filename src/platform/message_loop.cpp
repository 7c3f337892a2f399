#include "platform/message_loop.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/dialog_layer.h"
#include "platform/qt_text.h"

namespace vurn {
namespace {

std::intptr_t pointParam(int x, int y) {
    const auto low = static_cast<std::uint32_t>(x & 0xFFFF);
    const auto high = static_cast<std::uint32_t>(y & 0xFFFF);
    return static_cast<std::intptr_t>((high << 16) | low);
}

std::uintptr_t mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    std::uintptr_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= msg::MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= msg::MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= msg::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= msg::MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= msg::MK_CONTROL;
    return flags;
}

// The message number of a mouse button event; 0 for buttons the loop does not route.
std::uint32_t buttonMessage(QEvent::Type type, Qt::MouseButton button) {
    int column = 0;
    switch (type) {
        case QEvent::MouseButtonPress: column = 0; break;
        case QEvent::MouseButtonRelease: column = 1; break;
        case QEvent::MouseButtonDblClick: column = 2; break;
        default: return 0;
    }
    switch (button) {
        case Qt::LeftButton: return msg::WM_LBUTTONDOWN + column;
        case Qt::RightButton: return msg::WM_RBUTTONDOWN + column;
        case Qt::MiddleButton: return msg::WM_MBUTTONDOWN + column;
        default: return 0;
    }
}

// A static text or picture lets the mouse through to its dialog, as it always did.
QWidget* mouseTarget(QWidget* receiver) {
    if (qobject_cast<QLabel*>(receiver) != nullptr && receiver->parentWidget() != nullptr) {
        return receiver->parentWidget();
    }
    return receiver;
}

RoutedKeyState& keyStateOfRoutedKey() {
    static RoutedKeyState state;
    return state;
}

// An Alt letter belongs to the buttons: a key press that still carries one was taken by no
// button (none has that letter, or its button is disabled), and it must not type the
// letter into the field that has the focus. Ctrl+Alt is AltGr, which types '@', '{' and '|'.
bool isAltLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

bool isUnclaimedAltLetter(const QWidget& receiver, const QKeyEvent& key) {
    return isAltLetter(key) && !key.text().isEmpty() && key.text().front().isPrint() &&
           receiver.testAttribute(Qt::WA_InputMethodEnabled);
}

AltLetterHandler& altLetterHandler() {
    static AltLetterHandler handler = nullptr;
    return handler;
}

}  // namespace

const RoutedKeyState& routedKeyState() { return keyStateOfRoutedKey(); }

bool routeLoopMessage(MessageRecord& message, const LoopFilters& filters) {
    auto offer = [&message](LoopFilter filter) { return filter != nullptr && filter(message); };
    switch (message.message) {
        case msg::WM_LBUTTONUP:
        case msg::WM_RBUTTONDOWN:
            return offer(filters.clickFilter) || offer(filters.mouseFilter);
        case msg::WM_KEYDOWN:
            return offer(filters.keyFilter);
        default:
            if (message.message >= msg::WM_MOUSEMOVE && message.message <= msg::WM_MOUSEWHEEL) {
                return offer(filters.mouseFilter);
            }
            return false;
    }
}

int virtualKeyOf(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x60 + (qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk: return 0x6A;
            case Qt::Key_Plus: return 0x6B;
            case Qt::Key_Minus: return 0x6D;
            case Qt::Key_Period:
            case Qt::Key_Comma: return 0x6E;
            case Qt::Key_Slash: return 0x6F;
            default: break;  // the keypad's Enter and arrows are the same keys as on the main keyboard
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 0x41 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x30 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Shift: return 0x10;
        case Qt::Key_Control: return 0x11;
        case Qt::Key_Alt: return 0x12;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_CapsLock: return 0x14;
        case Qt::Key_Escape: return 0x1B;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Print: return 0x2C;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_NumLock: return 0x90;
        case Qt::Key_ScrollLock: return 0x91;
        case Qt::Key_Plus:
        case Qt::Key_Equal: return 0xBB;  // the key that types '=' and '+' on a US keyboard
        case Qt::Key_Comma: return 0xBC;
        case Qt::Key_Minus: return 0xBD;
        case Qt::Key_Period: return 0xBE;
        case Qt::Key_AE: return 0xC0;       // the Danish keyboard's keys for Æ, Å and Ø
        case Qt::Key_Aring: return 0xDD;
        case Qt::Key_Ooblique: return 0xDE;
        default: return 0;
    }
}

void setAltLetterHandler(AltLetterHandler handler) { altLetterHandler() = handler; }

MessageLoopFilter::MessageLoopFilter(const LoopFilters& filters, MessageRecord& record)
    : filters_(filters), record_(record) {
    qApp->installEventFilter(this);
}

MessageLoopFilter::~MessageLoopFilter() {
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool MessageLoopFilter::isHandedOn(const QWidget* receiver, const QEvent* event) const {
    const auto* input = static_cast<const QInputEvent*>(event);
    return lastReceiver_ && static_cast<int>(event->type()) == lastType_ && input->timestamp() == lastTime_ &&
           receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_);
}

bool MessageLoopFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress;
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Wheel;
    if ((!isKey && !isMouse) || !watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (isKey && isAltLetter(*static_cast<const QKeyEvent*>(event))) {
        const auto& key = *static_cast<const QKeyEvent*>(event);
        if (altLetterHandler() != nullptr && altLetterHandler()(*receiver, key)) return true;
        if (isUnclaimedAltLetter(*receiver, key)) return true;
    }
    if (isHandedOn(receiver, event)) return false;
    lastReceiver_ = receiver;
    lastType_ = static_cast<int>(type);
    lastTime_ = static_cast<const QInputEvent*>(event)->timestamp();
    if (modalWindowOpen()) return false;

    MessageRecord message;
    message.time = static_cast<std::uint32_t>(lastTime_);
    if (isKey) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return false;
        const int virtualKey = virtualKeyOf(key->key(), (modifiers & Qt::KeypadModifier) != 0);
        if (virtualKey == 0) return false;
        RoutedKeyState& keyState = keyStateOfRoutedKey();
        keyState.shift = (modifiers & Qt::ShiftModifier) != 0;
        keyState.control = (modifiers & Qt::ControlModifier) != 0;
        keyState.alt = (modifiers & Qt::AltModifier) != 0;
        keyState.text = key->text().size() == 1 ? fromQString(key->text()) : std::string();
        message.message = msg::WM_KEYDOWN;
        message.window = registerWindow(receiver);
        message.wParam = static_cast<std::uintptr_t>(virtualKey);
        message.lParam = 1 | (key->isAutoRepeat() ? (std::intptr_t{1} << 30) : 0);
        const QPoint cursor = QCursor::pos();
        message.point = {cursor.x(), cursor.y()};
    } else if (type == QEvent::Wheel) {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        const QPoint screen = wheel->globalPosition().toPoint();
        const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(wheel->angleDelta().y()));
        QWidget* focus = QApplication::focusWidget();
        message.message = msg::WM_MOUSEWHEEL;
        message.window = registerWindow(focus != nullptr ? focus : receiver);
        message.wParam =
            (static_cast<std::uintptr_t>(delta) << 16) | mouseKeyFlags(wheel->buttons(), wheel->modifiers());
        message.lParam = pointParam(screen.x(), screen.y());
        message.point = {screen.x(), screen.y()};
    } else {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        message.message = type == QEvent::MouseMove ? msg::WM_MOUSEMOVE : buttonMessage(type, mouse->button());
        if (message.message == 0) return false;
        QWidget* target = mouseTarget(receiver);
        const QPoint screen = mouse->globalPosition().toPoint();
        const QPoint client = target->mapFromGlobal(screen);
        message.window = registerWindow(target);
        message.wParam = mouseKeyFlags(mouse->buttons(), mouse->modifiers());
        message.lParam = pointParam(client.x(), client.y());
        message.point = {screen.x(), screen.y()};
    }
    record_ = message;
    return routeLoopMessage(record_, filters_);
}

}  // namespace vurn
