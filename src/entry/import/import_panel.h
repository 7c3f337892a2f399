#pragma once
// IMPORT_SETUP, the callback of the import panel (dialog 160), which leads a foreign-file import
// step by step. While an extract runs (the export flag), every call goes to the extract instead.
#include "platform/dialog_layer.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
