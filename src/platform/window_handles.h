#pragma once
// Window handles: small integers that stand for live widgets, so that state which stores a
// window (the field windows, the frame, the focus to give back) never holds a dangling pointer.
// 0 is "no window". A handle is never reused: once its widget is gone, the handle finds nothing.
//
//   WindowHandle h = registerWindow(lineEdit);
//   setWindowText(h, "Ribe");          // cp1252
//   delete lineEdit;  widgetOf(h) == nullptr, windowText(h) == ""
#include <QRect>
#include <string>

#include "core/window_handle.h"

class QWidget;

namespace vurn {

// The handle of the widget, registering it on first use (the same widget keeps its handle).
WindowHandle registerWindow(QWidget* widget);
// The widget of a handle; nullptr for 0, unknown handles and widgets that are gone.
QWidget* widgetOf(WindowHandle handle);
// The handle of a registered widget, kNoWindow when it has none.
WindowHandle handleOf(const QWidget* widget);

void setWindowText(WindowHandle handle, const std::string& cp1252);
std::string windowText(WindowHandle handle);
// show: true shows, false hides.
void showWindow(WindowHandle handle, bool show);
bool isWindowVisible(WindowHandle handle);
void enableWindow(WindowHandle handle, bool enable);
// Gives the focus to the window; returns the window that had it before (kNoWindow when none or
// when that widget was never registered).
WindowHandle setFocus(WindowHandle handle);
// The registered window that has the focus now.
WindowHandle focusWindow();
// The rectangle in the parent's coordinates (the screen's for a top-level window).
QRect windowRect(WindowHandle handle);
void moveWindow(WindowHandle handle, const QRect& rect);

}  // namespace vurn
