#pragma once
// What the rest of the program calls of printing: the callbacks of the print options (dialog 192,
// and the start page's button 3 "Printer Fonts mm.") and of the print setup (dialog 156). In this
// version their commands tell that they are not yet available (print_state.h holds the font and
// margins that the settings keep).
#include "platform/dialog_layer.h"

namespace vurn {

void VURN_PRINT(DialogRecord& dialog, int controlId, int eventKind);
void SETUPFONT_MM(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
