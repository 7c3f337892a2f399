#pragma once
// The exit ("Afslut programmet", and the frame's hidden Cancel that its close box and Esc
// press). A record of the entry window that holds what the user typed is never lost on the
// way out: the user is asked
//   "Skal den nye post gemmes?"  (or "Skal rettelsen gemmes?" for a correction or proof-reading)
// Yes saves it (a save that fails keeps the program running, the record shown), No drops it,
// Cancel keeps the program running. Then the settings are written, the current transcription's
// database file is backed up, the names file is written when it changed and belongs to the
// current transcription, and the frame is closed.
// Asked for while a search or replace-all walks the records, the exit first stops the walk where
// it has got to and runs once the search has ended (after its report).
namespace vurn {

void exitProgram();

}  // namespace vurn
