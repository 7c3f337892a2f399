#pragma once
// The help window (dialog 134): the help text of one field of one group, or of an entry of the
// general section, with the reference text its key points to (help_window_text.h says what is
// shown). Esc and the close box end it.
//
//   HELP(1, 0);   // "Generel hjælp" of the start page: general entry 1
//   HELP(f, g);   // F1 in field f of group g
#include "platform/dialog_layer.h"

namespace vurn {

// Shows the help window modally and returns when it is closed.
void HELP(int field, int group);

// The callback of dialog 134 for INIT and DESTROY: the caption is the help title.
void HELP_INIT(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
