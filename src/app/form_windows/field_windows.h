#pragma once
// Building and destroying the entry form's windows (CREATEALLWINDOWS, DESTROYALLWINDOWS) from
// the layout arithmetic of app/form. Every field window is a child of its group's page, made in
// the order of the classic build, which is also the order Tab moves in: the title line; per
// field its heading, frame and label; the link button; per field its "M" or "L" button, its
// input, its mark and its "P", "C" or "B" button.
//
// Inputs: a single-line edit (objectName "c" + control id, at most 2000 characters, the width
// of a field value), a multi-line edit that takes Return, or a bordered read-only box; a field
// that is never shown ("usynlig") keeps a hidden edit, so its value is kept like any other.
#include <map>
#include <string>
#include <utility>

#include "app/form/form_layout.h"
#include "app/form_windows/form_host.h"
#include "app/form_windows/form_windows.h"

class QScrollArea;
class QWidget;

namespace vurn {

// What the user had in the input windows when they were destroyed: every text, whole, and the
// field that had the focus with its cursor position, so that a rebuild gives them back.
struct KeptTexts {
    std::map<std::pair<int, int>, std::string> texts;  // (group, field) -> the window's text (cp1252)
    int focusGroup = 0;                                // the field that had the focus; 0 when none
    int focusField = 0;
    int cursorPosition = -1;                           // in the focused input, -1 when unknown
};

// Builds the windows of one group's page from its layout into page (the page is placed at the
// layout's pane rectangle) and records them in windows. The group's windows must be destroyed.
void buildGroupWindows(FormWindows& windows, const GroupLayout& layout, QWidget* page, int fontSize);

// Destroys the windows of one group and returns what its inputs held (added to kept).
void destroyGroupWindows(FormWindows& windows, int group, KeptTexts& kept);

// Puts kept texts back into the inputs of the current build, and the focus and cursor into the
// field that had them.
void restoreTexts(const FormWindows& windows, const KeptTexts& kept);

// Builds the windows of every group for the frame's client size and the window font size, as a
// new build: group ids and the header template anew, layout warnings shown with WARN, a "B"
// caption into a blank link caption. The windows of the last build must be destroyed. When
// host.dataPagesLater is set, the build clears it and leaves the data groups' windows waiting;
// so it leaves those of a group whose page is not made yet (the import page, which the start
// makes after its first drawing), and a rebuild before that page is made keeps them waiting.
void CREATEALLWINDOWS(FormHost& host);

// Builds the windows that the last build left waiting (FormWindows::waitingGroups) into the
// pages that exist now, from its layout, with the label texts chosen meanwhile; nothing when
// none wait. So the pages show what they would have shown had the build made them at once.
void buildWaitingDataPages(FormHost& host);

// Destroys every window of the entry form and returns what the inputs held.
KeptTexts DESTROYALLWINDOWS(FormWindows& windows);

// The import documentation page (dialog 160) builds its fields into the widget of this scroll
// area, made at the first call: where the frame is too small for the fields and the panel's
// lists below them, the fields scroll (app/form_windows/relayout.cpp), and the field that gets
// the cursor is scrolled into view.
QScrollArea* importFieldsArea(QWidget* page);

}  // namespace vurn
