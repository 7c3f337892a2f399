#pragma once
// What the rest of the program calls of the input handling and entry aids: the three filters of
// the message loop, the callbacks of the hidden letter buttons, the popup remember list and the
// search dialogs, the names file, the sex of first names and the parish look-up: the key filter
// and the popup (key_filter.cpp, pick_list.cpp), the click and mouse filters (click_filter.cpp,
// mouse_filter.cpp), the letter buttons (hotkey_buttons.cpp) and the search
// (search_replace.cpp); input_state.h holds the state they share.
#include <string_view>
#include <vector>

#include "input/parish_list.h"
#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {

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
// True while FIND_TIMER runs a search command: its dialogs, its walk of the records, its report.
// The walk lets the event loop run between records, so the frame's close box can be pressed.
bool searchCommandRunning();
// Stops the walk of the running search command where it has got to, as Esc does, and runs
// `then` once the command has ended (its report answered): the exit asked for during a
// replace-all backs up the file as the program leaves it, and no message comes after the
// window is gone.
void stopSearchCommandThen(void (*then)());

// Reads the names file of the current transcription (data folder + number + ".nam") into the
// learned names, the remember lists and the table view's columns, and makes that transcription
// the owner of the tables. No file yet (a new transcription): empty names and lists, owned by
// the transcription all the same, so that what it learns is saved under its own number. A
// damaged file: what could be read, and a message saying what was damaged. A file that cannot
// be read: a message, and the tables belong to no transcription, so the file is never written
// over with less than it holds.
void LOAD_NAMESLIST();
// Writes the tables into the owner's names file, through a temporary file and a rename, and
// clears NamesChanged; a failed write is reported and leaves the old file as it was. Nothing is
// written when the tables have no owner.
void SAVE_NAMESLIST();

// The sex letter for the first names (given blank-padded to 100 characters), from the
// definition's word lists and the learned names; blank when nothing knows them.
void FIND_SEX(char& sex, std::string_view firstNames);
// Learns (or unlearns, with a blank letter) the sex of the first word of the first names;
// NamesChanged is set when the learned names change.
void SET_SEX(std::string_view firstNames, char sex);

// Looks the parish up in the parish list (ParishListPath) and fills n answers with the list's
// column names and the values of the row found. A quiet look-up takes a row that the parish
// code confirms without asking; otherwise the user chooses among the matching rows in the
// selection list (223). False, with blank values, when the list cannot be opened or lacks a
// required column (both reported), when nothing matches, or when the user cancels.
bool LOOKUPSOGN(std::string_view name, int n, std::vector<ParishAnswer>& answers, bool quiet);

}  // namespace vurn
