#pragma once
// The frame's Alt-letter keys: Alt+F, D, V, T, E, I, O, P, R and U press the frame's hidden
// buttons 1111-1120 (FDVI_BUTTONS), wherever the focus is in the frame's window. A control that
// is shown and carries the same Alt letter keeps it: the frame's key acts only on the letters
// no shown control takes (the table view's "&Fra" is pressed by its own Alt+F; on a group page
// Alt+F, where only the hidden "&F" has it, jumps along the group's link).
// Alt+< and Alt+> (typed with Shift or not) press "&<" and "&>" while they are shown, also when
// they are disabled on the first and last record.
#include <QObject>
#include <memory>

#include "platform/dialog_layer.h"

namespace vurn {

// Starts the frame's Alt-letter keys (offered by the message loop, shellState().dialogs.frame
// is the frame); they last as long as the returned object.
std::unique_ptr<QObject> installFrameHotkeys();

}  // namespace vurn
