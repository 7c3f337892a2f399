#pragma once
// What the rest of the program calls of the data interchange: the callbacks of the import panel
// (dialog 160), whose commands in this version tell that they are not yet available, and of the
// import rules (dialog 186).
#include "interchange/rules_dialog.h"
#include "platform/dialog_layer.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
