#pragma once
// What every routine of the start page and the entry window reaches: the installed states and
// the field windows of the entry form, read and written as the user sees them (cp1252 texts).
//
//   setFieldText(2, 6, "Maren Hansdatter");      // field 6 of group 2 shows the name
//   fieldText(2, 6) == "Maren Hansdatter"
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/shell_state.h"
#include "entry/entry_state.h"
#include "store/store_state.h"

namespace vurn {

ShellState& shellState();
EntryState& entryState();
FormDefinition& formDefinition();

// The field count of group g (0 for a group outside the definition).
int fieldCountOf(int group);
// True for the user and the documentation group (the pages kept in the project base).
bool isProjectGroup(int group);
// True for a data group with a parent (its group link is negative).
bool isChildGroup(int group);
// The group's record count and sequence number as the store keeps them (0 outside 1..50).
int recordCountOf(int group);

// The input window of field f of group g (kNoWindow when it has none).
WindowHandle fieldWindow(int group, int field);
// The window's text, at most 1999 characters (what a read with room for 2000 gives).
std::string fieldText(int group, int field);
// Every field's text of group g, field f at [f - 1].
std::vector<std::string> groupTexts(int group);
// The window shows the text without trailing blanks.
void setFieldText(int group, int field, std::string_view text);
// What fieldText() gives after setFieldText(group, field, value), found without changing the
// window when the window keeps such a text as it is (one-line and multi-line edits and boxes
// keep printable characters as they are; a multi-line edit makes a non-breaking space a blank,
// line ends take its own form): any other text goes through the window itself.
std::string textAsShown(int group, int field, std::string_view value);
// Empties every input window of group g.
void clearFieldTexts(int group);
// Gives the focus to the field's window and keeps that window in LastFieldFocus, so that a
// command gives the focus back to the field.
void focusField(int group, int field);
// The group and field of the window that has the focus ({0, 0} when it is no field window).
std::pair<int, int> focusedField();

// A control of a dialog shown or hidden, enabled or disabled, and its caption.
void showControl(DialogRecord& dialog, int controlId, bool show);
void enableControl(DialogRecord& dialog, int controlId, bool enable);
void setCaption(DialogRecord& dialog, int controlId, const std::string& caption);

// The hourglass while a long step runs; the cursor before it comes back at its end.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vurn
