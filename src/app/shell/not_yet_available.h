#pragma once
// The stand-in body of a dialog callback whose piece of the program comes in a later version.
// A command (a button pressed: CLICKED) tells the user so, naming the command by its caption:
//
//   "Statistik" er endnu ikke tilgængelig i denne version
//
// Every other event (INIT, DESTROY, a selection or text change) does nothing, so nothing
// pretends to work and nothing is lost.
#include <string>
#include <string_view>

#include "platform/dialog_layer.h"

namespace vurn {

void commandNotYetAvailable(DialogRecord& dialog, int controlId, int eventKind);

// The caption of a control as the user reads it: "&Indsæt" -> "Indsæt", "&&" -> "&".
std::string shownCaption(std::string_view caption);

}  // namespace vurn
