#pragma once
// The windows of the entry form's fields and the controls of the entry window's dialogs, for
// the window half of the commands (the texts of the fields are in entry/commands/field_texts.h).
//
//   showControl(shellState().dialogs.frame, dlg101::Ny, false);   // "&Ny" hidden
#include <string>

#include "platform/dialog_layer.h"
#include "platform/window_handles.h"

namespace vurn {

// The input window of field f of group g (kNoWindow when it has none).
WindowHandle fieldWindow(int group, int field);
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
