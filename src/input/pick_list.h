#pragma once
// The popup pick list (dialog 229) of a field's remember list, and the automatic completion
// from the same list. F8 fills the popup with the entries that begin with the field's text and
// shows it beside the field; a digit, a click or a changed selection picks a line; the next key
// elsewhere closes it. A letter typed into a field with a list arms the completion, which runs
// when the letter is in the field: when exactly one entry begins with the typed text, the field
// is completed to it and the completed tail is selected, so that typing on replaces it.
//
//   "Ri" typed, list "Ribe", "Randers"   ->  field "Ribe" with "be" selected
#include <string_view>

#include "platform/window_handles.h"

namespace vurn {

// True while the popup serves a field (WaitingField is set).
bool popupOpen();
// Fills and shows the popup for field window `field` from remember list `list`; the field's
// text chooses the entries. When none fits, the popup stays closed. Arms the 200 ms redraw.
void openPopup(WindowHandle field, int list);
// Hides the popup, blanks the status text and forgets the waiting field.
void closePopup();
// The digit key N of an open popup: line N's entry into `field`, on top of the active list,
// and the popup closed. False when the popup shows no numbered line N (nothing changed).
bool pickPopupLine(WindowHandle field, int lineNumber);

// The redraw timer procedure of the popup (200 ms after a fill).
void SHOW_MESSAGE();
// Arms the completion of field f (10 ms, the latest letter wins).
void armCompletion(int field);
// The completion timer procedure.
void AUTOFILLER();

}  // namespace vurn
