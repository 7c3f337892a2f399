#pragma once
// The inspection tool's main window: its state, its callbacks and the operations they run.
// Every operation reads the path field afresh, opens the file, works and closes it before it
// returns; no file stays open between events.
//
//   VURNLENSAPPLY_SUB(main, dlg301::Database, CLICKED);   // choose a file (or take the path
//                                                        // given at start) and list it
#include <cstdint>
#include <string>
#include <vector>

#include "lens/block_view.h"
#include "lens/database_listing.h"
#include "lens/text_lines.h"
#include "platform/dialog_layer.h"

namespace vurn {

struct LensState {
    DialogRecord main;               // the main window
    DialogRecord printSetup;         // the print setup, run modally from "Print setup"
    bool startFlag = false;          // the next "Database" click takes the path in the field without asking
    bool firstHundredOnly = false;   // check box "First 100 only", read at every event
    DatabaseListing listing;         // the last listing: header and lines
    TextLines basePassLines;         // the lines of the last base pass, shown until the next listing
    ShownBlock shown;                // the block the record fields show (number 0: none yet)
    bool ended = false;              // the window is gone: the message loop ends (or does not begin)
    bool loopRunning = false;        // the message loop runs: the window's end must stop it
};

// The main window's own callback: INIT fills the print font combo and sets "Courier New" and
// "10"; DESTROY ends the run.
void VURNLENSSUB(DialogRecord& dialog, int controlId, int eventKind);
// The callback of the window's controls; hands its arguments on to the dispatcher.
void VURNLENSAPPLY(DialogRecord& dialog, int controlId, int eventKind);
void VURNLENSAPPLY_SUB(DialogRecord& dialog, int controlId, int eventKind);
// Closes the main window (Exit, Esc and the close box).
void closeLensWindow(DialogRecord& dialog, int controlId, int eventKind);
// The print setup's callback (its INIT and the changes of its up-down controls): the printing
// layer's, for the tool's control ids.
void lensPrintSetupCallback(DialogRecord& dialog, int controlId, int eventKind);
// Gives the print setup's up-down controls their range and the margins' positions.
void initLensPrintSetup(DialogRecord& setup);

// Shows the four print margins in the window; with initialise, sets them to 2.0 / 1.0 / 2.0 /
// 1.0 cm first.
void MARGINS(DialogRecord& dialog, bool initialise);
// Shows block n in the record fields.
void SHOW_RECORD(DialogRecord& dialog, std::int32_t n);
// Reads the control's text as an integer (blanks around it do not count, an empty text is 0);
// false when it holds no number, and then value is not set.
bool DLGGETIVALUE(DialogRecord& dialog, int controlId, std::int32_t& value);

// The database path typed in the path field, trimmed.
std::string lensDatabasePath(DialogRecord& dialog);

}  // namespace vurn
