#pragma once
// FormWindows: the windows of the entry form, which are not dialog templates but are made at
// run time from the FormDefinition: the group pages of the data groups (empty templates 102..131
// in the tab host) and, on every page, the field windows: labels, inputs, marks, buttons,
// headings and frames. One instance, created by the shell at start-up and passed to every
// routine here; a handle of 0 means there is no such window.
//
// The field windows of the latest build are recorded here; a relayout destroys them all and
// builds them again for the new size (keeping what the user typed), so a handle is valid only
// until the next relayout: look windows up here, never keep a handle of your own across one.
//
//   WindowHandle name = windows.input.at(2).at(6);    // field 6 of group 2
//   setWindowText(name, "Hans Jensen");
//   inputOfControl(windows, fieldControlId(2, 6)) == name
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/form_definition.h"
#include "app/form/form_layout.h"
#include "app/form/group_ids.h"
#include "app/form/tab_maps.h"
#include "core/one_based_array.h"
#include "platform/dialog_layer.h"

namespace vurn {

// The data groups that have a page template (102..131): 101 + group.
constexpr int kMaxGroupPages = 30;
constexpr int groupPageTemplate(int group) { return 101 + group; }

using FieldWindows = OneBasedArray<OneBasedArray<WindowHandle, kMaxFields>, kMaxGroups>;  // [group][field]

struct FormWindows {
    FormWindows() = default;
    FormWindows(const FormWindows&) = delete;
    FormWindows& operator=(const FormWindows&) = delete;

    OneBasedArray<DialogRecord, kMaxGroupPages> groupPages;  // the page of each data group, loaded by the tab host

    FieldWindows input{};    // the field's input window: edit, multi-line edit or read-only box; its text is the value on screen
    FieldWindows label{};    // the field's label
    FieldWindows heading{};  // the heading line shown above the field
    FieldWindows mark{};     // the "*" of an obligatory field
    FieldWindows frame{};    // the black frame that closes at this field
    FieldWindows button{};   // the field's push button
    OneBasedArray<std::string, kMaxGroups> buttonKind{};  // per group 60 characters, one per field: 'E', 'L', 'A', 'B' or blank
    OneBasedArray<WindowHandle, kMaxGroups> title{};       // the group's title line
    OneBasedArray<WindowHandle, kMaxGroups> linkButton{};  // the group's link button (id 1111), hidden until its link is in use
    OneBasedArray<WindowHandle, kMaxGroups> endFrame{};    // a frame still open after the group's last field
    OneBasedArray<int, kMaxGroups> L1{};                   // the two numbers of the group's "L" code
    OneBasedArray<int, kMaxGroups> L2{};
    GroupIds groupId{};                                    // 3 characters per data group, blank for special pages
    std::string headerTemplate;                            // 488 characters for the header of a new database
    std::vector<GroupLayout> layout;                       // the latest build's layout, group g at [g - 1]
    // The start builds the data groups' windows, and those of a group whose page it makes
    // later, after its first drawing: until then they are laid out but not built, and a label
    // text the form type chooses for them waits here and is shown when they are built
    // (buildWaitingDataPages).
    std::set<int> waitingGroups;
    std::map<std::pair<int, int>, std::string> waitingLabels;  // (group, field) -> the label's text (cp1252)

    TabMaps tabs;              // TabOfGroup and GroupOfTab of the tab host
    bool RebuildTabs = true;   // the tabs are rebuilt from the parts in use at the next opening of a transcription
};

// The input window with this field control id (kNoWindow when there is none).
WindowHandle inputOfControl(const FormWindows& windows, int controlId);
// Sets the text of a field's label; while a group's windows wait to be built, the text of one
// of their labels waits with them.
void setFieldLabel(FormWindows& windows, int group, int field, const std::string& text);
// The group and field of an input window, {0, 0} when it is none.
std::pair<int, int> fieldOfInput(const FormWindows& windows, WindowHandle input);

}  // namespace vurn
