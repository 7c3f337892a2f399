#pragma once
// The stop setup (dialog 228): the fields at which the cursor stops, for all windows at once or
// window by window. Changes take effect at once in NoStop (the settings keep them as NoStop01,
// NoStop02, ...); "OK" and "Fortryd" only close the dialog. The field list shows per field:
//   "auto  "  the program fills the field itself     " -    "  the cursor passes over it
//   "stop *"  mandatory: the cursor always stops      "stop  "  the cursor stops
//   "sidste"  the last entry field: the cursor always stops
#include "platform/dialog_layer.h"

namespace vurn {

// "Stop kontrol": runs dialog 228 modally, its individual setup (radio 1079) chosen.
void openStopSetup();
void STOP_SETUP(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
