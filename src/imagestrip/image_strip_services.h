#pragma once
// What the rest of the program calls of the source image strip: the callback of the strip's
// dialog 232 and of the frame's button 1010 "Vis &AO". In this version the strip is not shown:
// the button tells that it is not yet available (image_strip_state.h holds the strip's state).
#include "platform/dialog_layer.h"

namespace vurn {

void AO_STRIP_SUB(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
