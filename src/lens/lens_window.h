#pragma once
// The inspection tool's main window: its state, its callbacks and the operations they run.
// Every operation reads the path field afresh, opens the file, works and closes it before it
// returns; no file stays open between events.
//
//   VURNLENSAPPLY_SUB(main, lens::kDatabase, CLICKED);   // choose a file (or take the path
//                                                        // given at start) and list it
#include <cstdint>
#include <string>

#include "lens/block_view.h"
#include "lens/database_listing.h"
#include "platform/dialog_layer.h"

namespace vurn {

struct LensState {
    DialogRecord main;               // the main window
    bool startFlag = false;          // the next "Database" click takes the path in the field without asking
    bool firstHundredOnly = false;   // check box "First 100 only", read at every event
    DatabaseListing listing;         // the last listing: header, link tables, lines
    ShownBlock shown;                // the block the record fields show (number 0: none yet)
    bool ended = false;              // the window is gone: the message loop ends (or does not begin)
};

// The main window's own callback: INIT fills the print font combo and sets "Courier New" and
// "10"; DESTROY ends the run.
void VURNLENSSUB(DialogRecord& dialog, int controlId, int eventKind);
// The callback of the window's controls; hands its arguments on to the dispatcher.
void VURNLENSAPPLY(DialogRecord& dialog, int controlId, int eventKind);
void VURNLENSAPPLY_SUB(DialogRecord& dialog, int controlId, int eventKind);
// Closes the main window (Exit, Esc and the close box).
void closeLensWindow(DialogRecord& dialog, int controlId, int eventKind);

// Shows the four print margins in the window; with initialise, sets them to 2.0 / 1.0 / 2.0 /
// 1.0 cm first.
void MARGINS(DialogRecord& dialog, bool initialise);
// Shows block n in the record fields.
void SHOW_RECORD(DialogRecord& dialog, std::int32_t n);
// Reads the control's text as an integer (blanks around it do not count, an empty text is 0);
// false when it holds no number, and then value is not set.
bool DLGGETIVALUE(DialogRecord& dialog, int controlId, std::int32_t& value);

// The file system path of the path field.
std::string lensDatabasePath(DialogRecord& dialog);

}  // namespace vurn
