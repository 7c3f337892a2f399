#pragma once
// EXPORT_SETUP, the extract of a run of posts into a new transcription. It borrows the import
// panel (dialog 160) and the import documentation page while the export flag is set: the
// panel's callback hands it every call.
#include "platform/dialog_layer.h"

namespace vurn {

void EXPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
