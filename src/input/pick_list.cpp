#include "input/pick_list.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QWidget>
#include <algorithm>

#include "core/installed_state.h"
#include "core/text.h"
#include "entry/entry_services.h"
#include "input/entry_aids.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/qt_text.h"
#include "platform/timers.h"

namespace vurn {
namespace {

constexpr int kListBox = 1088;
constexpr int kStatusText = 1092;
constexpr int kRedrawMs = 200;
constexpr int kCompletionMs = 10;
constexpr std::size_t kFieldReadWidth = 260;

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

// Places the popup left of the field (right of it when there is no room), its bottom at the
// field's top, in the frame's coordinates.
void placePopup(WindowHandle field, int widestEntry, int lines) {
    const QRect fieldRect = screenRect(field);
    const QRect frameRect = screenRect(shellState().FrameWindow);
    const int width = widestEntry * 8 + 30;
    const int height = lines * 14 + 12;
    int x = fieldRect.left() - frameRect.left() - width - 10;
    if (x < 10) x = fieldRect.left() - frameRect.left() + width;
    const int y = std::max(fieldRect.top() - frameRect.top() - height, 0);
    const WindowHandle popup = popupDialog().window;
    moveWindow(popup, QRect(x, y, width, height));
    showWindow(popup, true);
    if (QWidget* widget = widgetOf(popup)) widget->raise();
    if (QWidget* list = dialogControl(popupDialog(), kListBox)) {
        list->setFocusPolicy(Qt::NoFocus);  // the field keeps the keyboard while the list is shown
        auto* lines = qobject_cast<QListWidget*>(list);
        if (lines != nullptr && !lines->property("rightPressKeepsSelection").toBool()) {
            lines->viewport()->installEventFilter(new RightPressKeepsSelection(list));
            lines->setProperty("rightPressKeepsSelection", true);
        }
        list->setGeometry(list->x(), list->y(), width - 5, height - 5);
        list->show();
    }
}

}  // namespace

bool popupOpen() { return input().WaitingField != kNoWindow; }

void closePopup() {
    showWindow(popupDialog().window, false);
    DLGSETTEXT(shellState().dialogs.frame, kStatusText, " ");
    input().WaitingField = kNoWindow;
}

void openPopup(WindowHandle field, int list) {
    InputState& state = input();
    state.currentRememberList = list;
    const RememberList* entries = activeList();
    state.WaitingField = kNoWindow;  // the list's own selection changes while it is refilled pick nothing
    DLGSETNUMBER(popupDialog(), kListBox, 0, ITEMCOUNT);
    state.popupLineCount = 0;
    if (entries == nullptr) return;
    int widest = 0;
    for (const int entry : popupEntries(*entries, windowText(field).substr(0, kFieldReadWidth))) {
        const std::string& text = (*entries)[entry - 1];
        const int line = ++state.popupLineCount;
        DLGSETTEXT(popupDialog(), kListBox, popupLine(line, text), APPEND);
        state.PopupIndex[line] = entry;
        widest = std::max(widest, static_cast<int>(trimRight(text).size()));
    }
    if (state.popupLineCount == 0) {
        closePopup();
        return;
    }
    state.WaitingField = field;
    placePopup(field, widest, state.popupLineCount);
    armTimer(TimerSlot::PickListRedraw, kRedrawMs, SHOW_MESSAGE);
}

bool pickPopupLine(WindowHandle field, int lineNumber) {
    int lines = 0;
    DLGGETNUMBER(popupDialog(), kListBox, lines, ITEMCOUNT);
    std::string line;
    if (lineNumber >= 1 && lineNumber <= std::min(lines, 9)) DLGGETTEXT(popupDialog(), kListBox, line, lineNumber);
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
        entryState().LastFieldFocus = setFocus(state.WaitingField);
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
