#pragma once
// The deferred half of a click (CLICK_HANDLER), run 100 ms after the click filter or a hotkey
// button has filled PendingClick: the right-click menu of the popup pick list, the menu of the
// table view's column header, and the field actions that must wait until the click is over (the
// data-folder picker, the remark editor, the jump to the linked group, the documentation print).
// Only the latest click is carried out: a second one before the timer fires replaces it.
//
//   CLICKON: right click on the popup's list  ->  armClickHandler()  ->  100 ms later the menu
//   "Vælg:<tab>Ribe" / "Slet:<tab>Ribe" / "Tilbage"
#include <string>
#include <string_view>

#include "store/store_state.h"

namespace vurn {

// Arms the click timer (100 ms, CLICK_HANDLER); a second arming replaces the first.
void armClickHandler();
// Defers the action of the button of field f of group g: PendingClick's group and field, and the
// click timer armed.
void deferFieldAction(int group, int field);
// The click timer procedure.
void CLICK_HANDLER();

// The button beside field f of group g pressed from the keyboard (it has the focus, and Space or
// Enter is pressed): it does what a click on it does, the deferred actions after the click
// timer as well. Nothing while a file dialog of a field button is open.
void pressFieldButton(StoreState& store, int group, int field);

// The button word of a keyword: its first 20 characters up to the first blank, trailing blanks
// cut ("Skema Land Købstad" -> "Skema", "AOopslag" -> "AOopslag").
std::string buttonWord(std::string_view keyword);

// The data-folder button of field f of group g while no transcription is chosen: a database
// file is chosen (`proposed` is offered) and its documentation copy (the first record of group
// 1) fills the fields of group g whose labels name the same thing. True when a file was chosen
// (the click is then consumed), false when the choice was cancelled (nothing changed).
bool importDocumentationFrom(StoreState& store, int group, int field, const std::string& proposed);

}  // namespace vurn
