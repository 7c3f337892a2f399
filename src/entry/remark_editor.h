#pragma once
// The remark editor (dialog 138, "Bemærkningseditor"): a large multi-line box for a long text
// field. Its caption counts while the user types:
//   "Personer - Bemærkninger (12 af max 400 tegn)"
// OK writes the text back into the field window. A text longer than the field is never cut
// silently: the user is told which characters are dropped, with the eleven up to the cut:
//   "Teksten er for lang - alt efter * droppes\r......\r<eleven characters> * <the dropped rest>"
#include <string>

#include "platform/dialog_layer.h"
#include "platform/window_handles.h"

namespace vurn {

void EDITOR_SUB(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
