// The mouse and the strip: the wheel, the lens, and the strip moving out of the field's way.
//
//   wheel                 scroll down (towards the user) or up, 20 pixels a notch (10 with the lens)
//   Shift+wheel           sideways; a pinned lens first walks to the middle, and at the
//                         picture's end on to the control's edge
//   Ctrl+wheel            the strip window 20 pixels down or up (Ctrl+Shift: right or left)
//   the mouse over the picture, magnifier on: the lens follows it; a click pins or frees it
#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d232.h"
#include "entry/commands/entry_states.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_state.h"

namespace vurn {
namespace {


constexpr int kWindowStep = 20;
constexpr int kLensStep = 20;
constexpr int kLensWidth = 2 * kLensHalfWidth;
constexpr int kLeftLensMargin = 100;

ImageStripState& strip() { return installed<ImageStripState>(); }
DialogRecord& stripDialog() { return shellState().dialogs.imageStrip; }
QWidget* stripWindow() { return widgetOf(stripDialog().window); }

int barPosition(int bar) {
    int value = 0;
    DLGGETNUMBER(stripDialog(), bar, value, POSITION);
    return value;
}

// Sets the bar; true when it moved (false at its end).
bool moveBar(int bar, int step) {
    const int before = barPosition(bar);
    DLGSETNUMBER(stripDialog(), bar, before + step, POSITION);
    return barPosition(bar) != before;
}

void moveStripWindow(int dx, int dy) {
    QWidget* window = stripWindow();
    if (window == nullptr) return;
    ImageStripState& s = strip();
    const QRect r = window->geometry();
    s.left = std::max(r.left(), 0) + dx;
    s.top = r.top() + dy;
    s.width = r.width();
    s.height = r.height();
    window->setGeometry(s.left, s.top, s.width, s.height);
    window->show();
    window->raise();
    armStripRedraw();
}

// Shift+wheel: towards the right (d <= 0) or the left, the pinned lens walking first.
void wheelSideways(bool towardsRight, int step, int controlWidth) {
    ImageStripState& s = strip();
    LensRectangle& lens = s.lens;
    if (towardsRight) {
        if (s.magnifierPinned && s.mouseX < controlWidth / 2) {
            s.mouseX += kLensStep;
            lens.right += kLensStep;
            lens.left = std::max(lens.right - kLensWidth, 0);
        } else if (!moveBar(dlg232::HorizontalBar, step) && s.magnifierPinned && s.mouseX < controlWidth) {
            s.mouseX += kLensStep;
            lens.left += kLensStep;
            lens.right = std::min(controlWidth, lens.left + kLensWidth);
        }
    } else {
        if (s.magnifierPinned && s.mouseX > controlWidth / 2) {
            s.mouseX -= kLensStep;
            lens.left -= kLensStep;
            lens.right = std::min(controlWidth, lens.left + kLensWidth);
        } else if (!moveBar(dlg232::HorizontalBar, -step) && s.magnifierPinned && s.mouseX > kLeftLensMargin) {
            s.mouseX -= kLensStep;
            lens.right -= kLensStep;
            lens.left = std::max(0, lens.right - kLensWidth);
        }
    }
    AO_STRIP_SUB(stripDialog(), dlg232::HorizontalBar, CLICKED);
    DLGSETTEXT(shellState().dialogs.frame, dlg101::StatusLetter, decimal(s.mouseX));
}

void setMagnifierCaption(bool pinned) { DLGSETTEXT(stripDialog(), dlg232::Lup, pinned ? "Lup*" : "Lup"); }

}  // namespace

bool stripWheel(StoreState& store, const MessageRecord& message) {
    ImageStripState& s = strip();
    if (message.message != msg::WM_MOUSEWHEEL || !s.StripShown) return false;
    const auto delta = static_cast<std::int16_t>((message.wParam >> 16) & 0xFFFF);
    const bool shift = (message.wParam & msg::MK_SHIFT) != 0;
    const bool control = (message.wParam & msg::MK_CONTROL) != 0;
    InputState& input = installed<InputState>();
    input.LastField = focusWindow();
    const QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    const int controlWidth = picture == nullptr ? 0 : picture->width();
    if (control) {
        if (shift) {
            moveStripWindow(delta < 0 ? kWindowStep : -kWindowStep, 0);
        } else {
            moveStripWindow(0, delta > 0 ? kWindowStep : -kWindowStep);
        }
    } else {
        const int step = s.magnifierEnabled ? 10 : 20;
        if (!shift) {
            moveBar(dlg232::VerticalBar, delta <= 0 ? step : -step);
            AO_STRIP_SUB(stripDialog(), dlg232::VerticalBar, CLICKED);
            const int g = entryState().currentGroup;
            if (g >= 1 && g <= kMaxGroups && entryState().EditMode.at(g) != RecordMode::browse)
                store.cursors.at(g).modified = true;
        } else {
            wheelSideways(delta <= 0, step, controlWidth);
        }
    }
    input.LastField = setFocus(input.LastField);
    return true;
}

bool stripMouse(const MessageRecord& message) {
    if (message.window == kNoWindow || message.window != stripDialog().window) return false;
    ImageStripState& s = strip();
    const QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    if (picture == nullptr) return true;
    const int x = static_cast<std::uint16_t>(message.lParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((message.lParam >> 16) & 0xFFFF);
    const QRect r(picture->pos(), picture->size());
    const bool inside = x > r.left() && x < r.left() + r.width() - 1 && y > r.top() && y < r.top() + r.height() - 1;
    if (inside) {
        if (!s.magnifierEnabled) return true;
        s.magnifierActive = true;
        if (!s.magnifierPinned) {
            s.mouseX = x - r.left();
            s.mouseY = y - r.top();
            s.lens = {std::max(s.mouseX - kLensHalfWidth, 0), std::max(s.mouseY - kLensHalfHeight, 0),
                      std::min(s.mouseX + kLensHalfWidth, r.width()), std::min(s.mouseY + kLensHalfHeight, r.height())};
            armStripRedraw();
        }
        if (message.message == msg::WM_LBUTTONDOWN) {
            s.magnifierPinned = !s.magnifierPinned;
            setMagnifierCaption(s.magnifierPinned);
        }
    } else if (!s.magnifierPinned && s.magnifierActive) {
        armStripRedraw();
        s.magnifierActive = false;
        setMagnifierCaption(false);
    }
    return true;
}

void keepStripClearOf(WindowHandle focused) {
    ImageStripState& s = strip();
    const QWidget* field = widgetOf(focused);
    const QWidget* window = stripWindow();
    if (!s.StripShown || field == nullptr || window == nullptr) return;
    const QRect r = window->geometry();
    s.left = std::max(r.left(), 0);
    s.top = r.top();
    s.width = r.width();
    s.height = r.height();
    const int fieldTop = field->mapToGlobal(QPoint(0, 0)).y();
    const int fieldBottom = fieldTop + field->height();
    if (fieldBottom < s.top || fieldTop > s.top + s.height) return;
    InputState& input = installed<InputState>();
    input.LastField = focused;
    s.top = fieldBottom < shellState().ScreenHeight / 2 ? fieldBottom + 20 : fieldTop - 20 - s.height;
    AO_STRIP();
    input.LastField = setFocus(input.LastField);
}

}  // namespace vurn
