#pragma once
// What the rest of the program calls of the data interchange: the callbacks of the import panel
// (dialog 160) and of the import rules (dialog 186). In this version their commands tell that
// they are not yet available.
#include "platform/dialog_layer.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind);
void RULE_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
