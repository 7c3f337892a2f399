#pragma once
// The input handling's filters and dialog callbacks, which the start-up wires: the three filters
// of the message loop, the callbacks of the hidden letter buttons, the popup remember list and
// the search dialogs: the key filter and the popup (key_filter.cpp, pick_list.cpp), the click
// and mouse filters (click_filter.cpp, mouse_filter.cpp), the letter buttons
// (hotkey_buttons.cpp) and the search (search_replace.cpp); input_state.h holds the state they
// share. What the entry window calls of the input handling lies below it, in the pure unit of
// the entry aids: the aids in input_aids.h, whether a search command runs in search_command.h.
#include <cstddef>

#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {

// How much of a field window's text the key filter and the popup remember list read: its first
// 260 characters.
constexpr std::size_t kFieldReadWidth = 260;

// The click filter: WM_LBUTTONUP and WM_RBUTTONDOWN. True when it consumed the message.
bool CLICKON(MessageRecord& message);
// The mouse filter: every mouse message 0x0200..0x020A (after CLICKON for the two above).
bool CHECKMOUSEACTION(MessageRecord& message);
// The key filter: WM_KEYDOWN (key_filter.cpp says what each key does).
bool KEYCLICKACTION(MessageRecord& message);

// The frame's hidden buttons 1111-1120 (Alt+F, D, V, T, E, I, O, P, R, U).
void FDVI_BUTTONS(DialogRecord& dialog, int controlId, int eventKind);
// List box 1088 of the popup remember list (dialog 229).
void VURN_MATCH(DialogRecord& dialog, int controlId, int eventKind);
// The search dialog 233 and the search-and-replace dialog 234.
void SEARCH(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
