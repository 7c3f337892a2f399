#pragma once
// The windows of the entry form's fields and the controls of the entry window's dialogs, for
// the window half of the commands (the texts of the fields are in entry/commands/field_texts.h).
//
//   showControl(shellState().dialogs.frame, dlg101::Ny, false);   // "&Ny" hidden
#include <string>

#include "platform/dialog_layer.h"
#include "platform/window_handles.h"

class QWidget;

namespace vurn {

// The input window of field f of group g (kNoWindow when it has none).
WindowHandle fieldWindow(int group, int field);
// True when field f of group g has a shown window the user types in: a one-line or multi-line
// edit. The read-only boxes ("Folketælling", the versions, the paths, the links) take no typing.
bool takesTyping(int group, int field);
// The button beside field f of group g when the user can reach it (shown and enabled); null
// when the field has none.
QWidget* reachableFieldButton(int group, int field);
// The focus into field f of group g where the user sees it: into the field when it takes
// typing, else onto its button ("Vælg" beside "Folketælling"), else into the first field after
// it that takes typing. The field's window is kept as the one the commands give the focus back
// to (LastFieldFocus).
void focusFieldWhereSeen(int group, int field);
// The focus after a dialog that a field or its button opened: into the field when it takes
// typing, else into the first field after it that does, so that the keys typed next land.
void focusFieldAfterDialog(int group, int field);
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
