#pragma once
// The database of the transcription about to be opened for entry, when it is not in the data
// folder. A transcription with nothing typed yet gets a new, empty file, as always. One whose
// documentation counts records or an export, or whose backup copies lie in the folder, has lost
// its file, or the file lies elsewhere: an
// empty file made in its place would hide that, and what the user typed next would go into it.
// The user is told where the file was looked for and what the documentation says, and chooses:
//
//   "Ja"       the list of backup copies beside the file; a copy restored is opened
//   "Nej"      the file chosen in another folder; that folder becomes the documentation's data
//              folder ("Sti") and the file is opened
//   "Annuller" back to the start page; nothing is made
//
// The question comes again until the file is there or the user cancels.
#include "store/store_state.h"

namespace vurn {

// True when the opening may go on: the file exists, or nothing was typed into the transcription
// yet (the opening then makes the file).
bool databaseAtHand(StoreState& store);

}  // namespace vurn
