#pragma once
// What the rest of the program calls of the input handling and entry aids: the three filters of
// the message loop, the callbacks of the hidden letter buttons, the popup remember list and the
// search dialogs, and the names file. In this version the filters consume nothing, so every key
// and click goes to its window as usual, and the callbacks tell that their command is not yet
// available (input_state.h holds the state they share).
#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {

// The click filter: WM_LBUTTONUP and WM_RBUTTONDOWN. True when it consumed the message.
bool CLICKON(MessageRecord& message);
// The mouse filter: every mouse message 0x0200..0x020A (after CLICKON for the two above).
bool CHECKMOUSEACTION(MessageRecord& message);
// The key filter: WM_KEYDOWN.
bool KEYCLICKACTION(MessageRecord& message);

// The frame's hidden buttons 1111-1120 (Alt+F, D, V, T, E, I, O, P, R, U).
void FDVI_BUTTONS(DialogRecord& dialog, int controlId, int eventKind);
// List box 1088 of the popup remember list (dialog 229).
void VURN_MATCH(DialogRecord& dialog, int controlId, int eventKind);
// The search dialog 233 and the search-and-replace dialog 234.
void SEARCH(DialogRecord& dialog, int controlId, int eventKind);

// Writes the names file of the transcription whose names file is loaded. No names are learned
// in this version (NamesChanged stays false), so there is never anything to write.
void SAVE_NAMESLIST();

}  // namespace vurn
