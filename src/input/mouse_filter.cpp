// CHECKMOUSEACTION: the mouse filter. The message loop hands it every mouse message, after the
// click filter for a left release or a right press. It acts on the column chooser's arrow
// pictures (which let the mouse through to the chooser) and keeps the window that had the focus
// before a left press in LastField. It consumes only a wheel turn over the shown image strip.
//
//   picture            active while                       a left press on it
//   30022 (add)        an available entry is selected     moves it to the end of the chosen list
//   1137  (remove)     a chosen entry is selected         moves it to the end of the available list
//   1134  (up)         the chosen entry is not the first  swaps it with the one above
//   1132  (down)       the chosen entry is not the last   swaps it with the one below
//
// While the image strip is shown, a wheel turn scrolls it (and is consumed), and the mouse over
// its picture drives the magnifier's lens (imagestrip/strip_mouse.cpp). A left release on the
// import panel's column or field list maps a column onto a field (entry_partner.h).
#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d140.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/table/table_state.h"
#include "imagestrip/image_strip_services.h"
#include "input/input_services.h"
#include "input/input_state.h"

namespace vurn {
namespace {

// True when the point (in the dialog's client coordinates) lies strictly inside the control.
bool INSIDE(DialogRecord& dialog, QPoint point, int controlId) {
    const QWidget* surface = widgetOf(dialog.window);
    const QWidget* control = dialogControl(dialog, controlId);
    if (surface == nullptr || control == nullptr || !control->isVisible()) return false;
    const QPoint topLeft = control->mapTo(surface, QPoint(0, 0));
    return point.x() > topLeft.x() && point.x() < topLeft.x() + control->width() - 1 && point.y() > topLeft.y() &&
           point.y() < topLeft.y() + control->height() - 1;
}

int entryCount(DialogRecord& dialog, int list) {
    int n = 0;
    DLGGETNUMBER(dialog, list, n, ITEMCOUNT);
    return n;
}

std::string entryAt(DialogRecord& dialog, int list, int position) {
    std::string text;
    DLGGETTEXT(dialog, list, text, position);
    return text;
}

// Moves the selected entry of one list to the end of the other. False without a selection.
bool moveSelected(DialogRecord& dialog, int from, int to) {
    int s = 0;
    DLGGETNUMBER(dialog, from, s, SELECTION);
    const int n = entryCount(dialog, from);
    if (s < 1 || s > n) return false;
    DLGSETTEXT(dialog, to, entryAt(dialog, from, s), APPEND);
    for (int k = s; k < n; ++k) DLGSETTEXT(dialog, from, entryAt(dialog, from, k + 1), k);
    DLGSETNUMBER(dialog, from, n - 1, ITEMCOUNT);
    return true;
}

// Swaps the selected entry of the chosen list with its neighbour (step -1: above, +1: below)
// and selects it at its new place.
void swapSelected(DialogRecord& dialog, int step) {
    int s = 0;
    DLGGETNUMBER(dialog, dlg140::Chosen, s, SELECTION);
    const int other = s + step;
    if (s < 1 || s > entryCount(dialog, dlg140::Chosen) || other < 1 || other > entryCount(dialog, dlg140::Chosen))
        return;
    const std::string moved = entryAt(dialog, dlg140::Chosen, s);
    DLGSETTEXT(dialog, dlg140::Chosen, entryAt(dialog, dlg140::Chosen, other), s);
    DLGSETTEXT(dialog, dlg140::Chosen, moved, other);
    DLGSETNUMBER(dialog, dlg140::Chosen, other, SELECTION);
}

// A left press on the column chooser's surface.
void columnChooserPress(DialogRecord& dialog, QPoint point) {
    TableViewState& table = tableViewState();
    if (INSIDE(dialog, point, dlg140::AddArrow) && table.CanAddColumn) {
        moveSelected(dialog, dlg140::Available, dlg140::Chosen);
    } else if (INSIDE(dialog, point, dlg140::RemoveArrow) && table.CanRemoveColumn) {
        moveSelected(dialog, dlg140::Chosen, dlg140::Available);
        if (table.CanMoveColumnUp) {
            table.CanMoveColumnUp = false;
            showControl(dialog, dlg140::UpArrow, false);
            showControl(dialog, dlg140::UpArrowInactive, true);
        }
        if (table.CanMoveColumnDown) {
            table.CanMoveColumnDown = false;
            showControl(dialog, dlg140::DownArrow, false);
            showControl(dialog, dlg140::DownArrowInactive, true);
        }
    } else if (INSIDE(dialog, point, dlg140::UpArrow) && table.CanMoveColumnUp) {
        swapSelected(dialog, -1);
    } else if (INSIDE(dialog, point, dlg140::DownArrow) && table.CanMoveColumnDown) {
        swapSelected(dialog, +1);
    }
    SHOW_SETUP(dialog, dlg140::Available, SELCHANGE);
    SHOW_SETUP(dialog, dlg140::Chosen, SELCHANGE);
}

QPoint pointOf(std::intptr_t lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

}  // namespace

bool CHECKMOUSEACTION(MessageRecord& message) {
    InputState& state = installed<InputState>();
    if (state.FileDialogBusy) return false;
    if (stripWheel(storeState(), message)) return true;
    DialogRecord& chooser = shellState().dialogs.columnChooser;
    if (chooser.window != kNoWindow && message.window == chooser.window) {
        if (message.message == msg::WM_LBUTTONDOWN) columnChooserPress(chooser, pointOf(message.lParam));
        return false;
    }
    if (message.message == msg::WM_LBUTTONUP && importListRelease(message.window)) return false;
    if (stripMouse(message)) return false;
    if (message.message == msg::WM_LBUTTONDOWN) state.LastField = focusWindow();
    return false;
}

}  // namespace vurn
