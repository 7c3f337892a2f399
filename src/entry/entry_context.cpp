/*
 * Gives the start page and entry commands range-checked access to the installed states and the
 * form's input windows. Group and field numbers count from 1; fieldWindow turns a pair outside the
 * limits into kNoWindow, and the text and focus routines build on it. Trailing blanks go when a
 * text is written, and a read is cut to kValueSize - 1 characters. textAsShown predicts the
 * outcome of such a write and read, touching the window only when it cannot be sure.
 */
#include "app/shell/shell_state.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/field_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "core/cp1252.h"
#include "core/installed_state.h"
#include "core/text.h"

namespace vurn {

EntryState& entryState() { return installed<EntryState>(); }
FormDefinition& formDefinition() { return shellState().definition; }

// The group is held against both the definition's count and kMaxGroups, and the result is clamped
// to 0..kMaxFields, so a loop from 1 to this count stays inside the window table whatever the
// definition holds.
int fieldCountOf(int group) {
    const FormDefinition& def = formDefinition();
    if (group < 1 || group > std::min(def.groupCount, kMaxGroups)) return 0;
    return std::clamp(def.group(group).fieldCount, 0, kMaxFields);
}

bool isProjectGroup(int group) {
    const FormDefinition& def = formDefinition();
    // Without group > 0, group 0 would match a definition whose docGroup or userGroup is 0.
    return group > 0 && (group == def.docGroup || group == def.userGroup);
}

bool isChildGroup(int group) {
    const FormDefinition& def = formDefinition();
    return group >= 1 && group <= std::min(def.groupCount, kMaxGroups) && def.group(group).groupLink < 0;
}

int recordCountOf(int group) {
    if (group < 1 || group > kMaxGroups) return 0;
    return storeState().cursors.at(group).recordCount;
}

WindowHandle fieldWindow(int group, int field) {
    if (group < 1 || group > kMaxGroups || field < 1 || field > kMaxFields) return kNoWindow;
    return shellState().formWindows.input.at(group).at(field);
}

std::string fieldText(int group, int field) { return windowText(fieldWindow(group, field)).substr(0, kValueSize - 1); }

std::vector<std::string> groupTexts(int group) {
    std::vector<std::string> texts;
    for (int f = 1; f <= fieldCountOf(group); ++f) texts.push_back(fieldText(group, f));
    return texts;
}

void setFieldText(int group, int field, std::string_view text) {
    setWindowText(fieldWindow(group, field), std::string(trimRight(text)));
}

namespace {

// A character every field window keeps as it is: printable, no non-breaking or soft hyphen
// (which a multi-line edit may give back otherwise), and one that comes back as the same byte.
bool keptAsItIs(char c) {
    // Where char is signed, 0xE6 would be negative and fail the test against 0x20; the cast makes
    // it 230.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xA0 || byte == 0xAD) return false;
    return unicodeToCp1252(cp1252ToUnicode(byte)) == byte;
}

}  // namespace

std::string textAsShown(int group, int field, std::string_view value) {
    QWidget* window = widgetOf(fieldWindow(group, field));
    if (window == nullptr) return {};
    const std::string_view text = trimRight(value);
    auto* line = qobject_cast<QLineEdit*>(window);
    const bool plainWindow = line != nullptr || qobject_cast<QPlainTextEdit*>(window) != nullptr ||
                             qobject_cast<QLabel*>(window) != nullptr;
    // The shortcut needs both a known plain widget and a text of unaltered characters. Another
    // kind of widget, or a text with a line end, takes the path below, which really writes the
    // value and leaves it in the window.
    if (plainWindow && std::all_of(text.begin(), text.end(), keptAsItIs)) {
        std::size_t room = kValueSize - 1;
        // A one-line edit cuts at its own limit: with maxLength 4, "Hansen" comes back as "Hans".
        if (line != nullptr) room = std::min(room, static_cast<std::size_t>(std::max(line->maxLength(), 0)));
        return std::string(text.substr(0, room));
    }
    setFieldText(group, field, value);
    return fieldText(group, field);
}

void clearFieldTexts(int group) {
    for (int f = 1; f <= fieldCountOf(group); ++f) setWindowText(fieldWindow(group, f), "");
}

void focusField(int group, int field) {
    const WindowHandle window = fieldWindow(group, field);
    setFocus(window);
    entryState().LastFieldFocus = window;
}

std::pair<int, int> focusedField() { return fieldOfInput(shellState().formWindows, focusWindow()); }

void showControl(DialogRecord& dialog, int controlId, bool show) {
    if (QWidget* control = dialogControl(dialog, controlId)) control->setVisible(show);
}

void enableControl(DialogRecord& dialog, int controlId, bool enable) { DLGSETFLAG(dialog, controlId, enable); }

void setCaption(DialogRecord& dialog, int controlId, const std::string& caption) {
    DLGSETTEXT(dialog, controlId, caption);
}

// Qt keeps override cursors on a stack, so WaitCursor objects may nest as long as each set is
// matched by exactly one restore.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace vurn
