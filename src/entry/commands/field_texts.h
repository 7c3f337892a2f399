#pragma once
// The texts of the entry form's field windows (cp1252), as the commands read and change them,
// and the focus among them. Field f of group g; a field without a window reads as "" and takes
// no text.
//
//   setFieldText(2, 6, "Maren Hansdatter");      // field 6 of group 2 shows the name
//   fieldText(2, 6) == "Maren Hansdatter"
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vurn {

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
// True when the user typed into the field's window since a command last set its text (a text
// the part choice or a look-up wrote there is not typed).
bool typedIntoField(int group, int field);

}  // namespace vurn
