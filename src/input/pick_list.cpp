#include "input/pick_list.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QWidget>
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d229.h"
#include "entry/commands/entry_states.h"
#include "entry/field_windows.h"
#include "input/entry_aids.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/qt_text.h"
#include "platform/timers.h"

namespace vurn {
namespace {
constexpr int kRedrawMs = 200;
constexpr int kListMargin = 5;  // the popup's room around its list, in pixels
constexpr int kCompletionMs = 10;

InputState& input() { return installed<InputState>(); }
DialogRecord& popupDialog() { return shellState().dialogs.rememberPopup; }

const RememberList* activeList() {
    const int list = input().currentRememberList;
    return RememberListSet::inRange(list) ? &input().RememberLists.at(list) : nullptr;
}

// The entry of a popup line: the line from its third character on, trailing blanks cut.
std::string entryOfLine(std::string_view line) {
    return line.size() > 2 ? std::string(trimRight(line.substr(2))) : std::string();
}

// The window's rectangle on the screen (empty when it is gone).
QRect screenRect(WindowHandle handle) {
    const QWidget* widget = widgetOf(handle);
    return widget == nullptr ? QRect() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Keeps the right button from picking a line: a right press on a line opens the line's menu
// (the click handler) and leaves the list's selection, and so the waiting field, alone.
class RightPressKeepsSelection : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        return press && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    }
};

// The popup's size: every line whole, the entry after the number at the list's tab stop, and
// no more. (The classic W = widest entry x 8 + 30 by H = lines x 14 + 12 pixels measured the
// same for the classic dialog font; with another font it cut the entries short.)
QSize popupSize(const QListWidget& list) {
    const int frame = 2 * list.frameWidth();
    int lineHeight = 0;
    for (int row = 0; row < list.count(); ++row) lineHeight = std::max(lineHeight, list.sizeHintForRow(row));
    const QSize listSize(list.sizeHintForColumn(0) + frame, list.count() * lineHeight + frame);
    return listSize + QSize(kListMargin, kListMargin);
}

// Places the popup left of the field (right of it when there is no room), its bottom at the
// field's top, in the frame's coordinates.
void placePopup(WindowHandle field) {
    auto* list = qobject_cast<QListWidget*>(dialogControl(popupDialog(), dlg229::ListBox));
    if (list == nullptr) return;
    // The lines in the font of the field they are picked for: the form's font size ("Stor")
    // reaches the popup too.
    if (const QWidget* fieldWidget = widgetOf(field)) list->setFont(fieldWidget->font());
    const QRect fieldRect = screenRect(field);
    const QRect frameRect = screenRect(shellState().FrameWindow);
    const QSize size = popupSize(*list);
    int x = fieldRect.left() - frameRect.left() - size.width() - 10;
    if (x < 10) x = fieldRect.left() - frameRect.left() + size.width();
    const int y = std::max(fieldRect.top() - frameRect.top() - size.height(), 0);
    const WindowHandle popup = popupDialog().window;
    moveWindow(popup, QRect(QPoint(x, y), size));
    showWindow(popup, true);
    if (QWidget* widget = widgetOf(popup)) widget->raise();
    list->setFocusPolicy(Qt::NoFocus);  // the field keeps the keyboard while the list is shown
    if (!list->property("rightPressKeepsSelection").toBool()) {
        list->viewport()->installEventFilter(new RightPressKeepsSelection(list));
        list->setProperty("rightPressKeepsSelection", true);
    }
    list->setGeometry(list->x(), list->y(), size.width() - kListMargin, size.height() - kListMargin);
    list->show();
}

}  // namespace

bool popupOpen() { return input().WaitingField != kNoWindow; }

void closePopup() {
    showWindow(popupDialog().window, false);
    DLGSETTEXT(shellState().dialogs.frame, dlg101::StatusText, " ");
    input().WaitingField = kNoWindow;
}

void openPopup(WindowHandle field, int list) {
    InputState& state = input();
    state.currentRememberList = list;
    const RememberList* entries = activeList();
    state.WaitingField = kNoWindow;  // the list's own selection changes while it is refilled pick nothing
    DLGSETNUMBER(popupDialog(), dlg229::ListBox, 0, ITEMCOUNT);
    state.popupLineCount = 0;
    if (entries == nullptr) return;
    for (const int entry : popupEntries(*entries, windowText(field).substr(0, kFieldReadWidth))) {
        const std::string& text = (*entries)[entry - 1];
        const int line = ++state.popupLineCount;
        DLGSETTEXT(popupDialog(), dlg229::ListBox, popupLine(line, text), APPEND);
        state.PopupIndex[line] = entry;
    }
    if (state.popupLineCount == 0) {
        closePopup();
        return;
    }
    state.WaitingField = field;
    placePopup(field);
    armTimer(TimerSlot::PickListRedraw, kRedrawMs, SHOW_MESSAGE);
}

bool pickPopupLine(WindowHandle field, int lineNumber) {
    int lines = 0;
    DLGGETNUMBER(popupDialog(), dlg229::ListBox, lines, ITEMCOUNT);
    std::string line;
    if (lineNumber >= 1 && lineNumber <= std::min(lines, 9))
        DLGGETTEXT(popupDialog(), dlg229::ListBox, line, lineNumber);
    const std::string entry = entryOfLine(line);
    if (entry.empty()) return false;
    setWindowText(field, entry);
    REMEMBER_IT(input().currentRememberList, entry);
    closePopup();
    return true;
}

void VURN_MATCH(DialogRecord& dialog, int controlId, int /*eventKind*/) {
    std::string line;
    DLGGETTEXT(dialog, controlId, line, SELECTION);
    const std::string entry = entryOfLine(line);
    // Emptying the list for the next fill changes its selection too: no line, no pick.
    if (entry.empty()) return;
    showWindow(dialog.window, false);
    InputState& state = input();
    if (state.WaitingField != kNoWindow) {
        setWindowText(state.WaitingField, entry);
        // The list that had the focus when its line was clicked is the window entered last (the
        // list takes no focus from the field here, so it is named): the click's release leaves
        // no field, and the picked text is checked when the user leaves the field.
        setFocus(state.WaitingField);
        state.LastField = handleOf(dialogControl(dialog, controlId));
    }
    state.WaitingField = kNoWindow;
}

void SHOW_MESSAGE() {
    if (!popupOpen()) return;
    if (QWidget* popup = widgetOf(popupDialog().window)) popup->update();
}

void armCompletion(int field) {
    input().KeyField = field;
    armTimer(TimerSlot::AutoComplete, kCompletionMs, AUTOFILLER);
}

void AUTOFILLER() {
    InputState& state = input();
    const int f = state.KeyField;
    const int g = entryState().currentGroup;
    const WindowHandle window = fieldWindow(g, f);
    const std::string typed = windowText(window);
    const std::string previous = state.autofillPreviousText;
    state.autofillPreviousText = std::string(trimRight(typed));
    if (f != state.autofillLastField) {
        state.autofillLastField = f;
        return;
    }
    if (typed.size() != previous.size() + 1) return;
    const RememberList* entries = activeList();
    if (entries == nullptr) return;
    const int entry = uniqueCompletion(*entries, trimLeft(typed));
    state.popupLineCount = entry != 0 ? 1 : 0;
    if (entry == 0) return;
    const std::string completed(trimRight((*entries)[entry - 1]));
    state.autofillPreviousText = completed;
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(window));
    if (edit == nullptr) return;
    edit->setText(toQString(completed));
    const int n = static_cast<int>(typed.size());
    edit->setSelection(n, edit->text().size() - n);
}

}  // namespace vurn
