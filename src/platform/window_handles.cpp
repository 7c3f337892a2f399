#include "platform/window_handles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "platform/qt_text.h"

namespace vurn {
namespace {

// The one registry of live widgets: handle -> widget, widget -> handle.
struct WindowRegistry {
    std::unordered_map<WindowHandle, QPointer<QWidget>> widgets;
    std::unordered_map<const QWidget*, WindowHandle> handles;
    WindowHandle lastHandle = kNoWindow;
};

WindowRegistry& registry() {
    static WindowRegistry r;
    return r;
}

void forget(const QWidget* widget) {
    auto& r = registry();
    const auto it = r.handles.find(widget);
    if (it == r.handles.end()) return;
    r.widgets.erase(it->second);
    r.handles.erase(it);
}

}  // namespace

WindowHandle registerWindow(QWidget* widget) {
    if (widget == nullptr) return kNoWindow;
    auto& r = registry();
    if (const auto it = r.handles.find(widget); it != r.handles.end()) return it->second;
    const WindowHandle handle = ++r.lastHandle;
    r.widgets.emplace(handle, widget);
    r.handles.emplace(widget, handle);
    QObject::connect(widget, &QObject::destroyed, [widget] { forget(widget); });
    return handle;
}

QWidget* widgetOf(WindowHandle handle) {
    auto& r = registry();
    const auto it = r.widgets.find(handle);
    return it == r.widgets.end() ? nullptr : it->second.data();
}

WindowHandle handleOf(const QWidget* widget) {
    auto& r = registry();
    const auto it = r.handles.find(widget);
    return it == r.handles.end() ? kNoWindow : it->second;
}

void setWindowText(WindowHandle handle, const std::string& cp1252) {
    QWidget* w = widgetOf(handle);
    if (w == nullptr) return;
    // The entry form's fields and labels directly: reading a record sets some sixty of them.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(toQString(cp1252));
        // Qt leaves the cursor after the last character, which scrolls a text wider than its box
        // to its end; a box the user is not typing in shows the text from its start instead.
        if (edit->window()->focusWidget() != edit) edit->setCursorPosition(0);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(toQString(cp1252));
        return;
    }
    const QVariant text = toQString(cp1252);
    if (w->metaObject()->indexOfProperty("plainText") >= 0) {
        w->setProperty("plainText", shownLineBreaks(text.toString()));
    } else if (w->metaObject()->indexOfProperty("text") >= 0) {
        w->setProperty("text", text);
    } else {
        w->setWindowTitle(text.toString());
    }
}

std::string windowText(WindowHandle handle) {
    QWidget* w = widgetOf(handle);
    if (w == nullptr) return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return fromQString(edit->text());
    if (const auto* label = qobject_cast<const QLabel*>(w)) return fromQString(label->text());
    if (w->metaObject()->indexOfProperty("plainText") >= 0) {
        return fromQString(storedLineBreaks(w->property("plainText").toString()));
    }
    if (w->metaObject()->indexOfProperty("text") >= 0) return fromQString(w->property("text").toString());
    return fromQString(w->windowTitle());
}

void showWindow(WindowHandle handle, bool show) {
    if (QWidget* w = widgetOf(handle)) w->setVisible(show);
}

bool isWindowVisible(WindowHandle handle) {
    QWidget* w = widgetOf(handle);
    return w != nullptr && w->isVisible();
}

void enableWindow(WindowHandle handle, bool enable) {
    if (QWidget* w = widgetOf(handle)) w->setEnabled(enable);
}

WindowHandle setFocus(WindowHandle handle) {
    const WindowHandle previous = focusWindow();
    if (QWidget* w = widgetOf(handle)) w->setFocus(Qt::OtherFocusReason);
    return previous;
}

WindowHandle focusWindow() { return handleOf(QApplication::focusWidget()); }

QRect windowRect(WindowHandle handle) {
    QWidget* w = widgetOf(handle);
    return w == nullptr ? QRect() : w->geometry();
}

void moveWindow(WindowHandle handle, const QRect& rect) {
    if (QWidget* w = widgetOf(handle)) w->setGeometry(rect);
}

}  // namespace vurn
