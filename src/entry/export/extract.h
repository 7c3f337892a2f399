#pragma once
// EXPORT_SETUP, the extract of a run of posts into a new transcription. It borrows the import
// panel (dialog 160) and the import documentation page while the export flag is set: the
// panel's callback hands it every call, and the key filter hands it Enter in the page (as a
// click on 1059, which only says "Export_Setup - more to come").
//
//   "Næste skridt" (ImportPhase -1)  the page shows the new number and folder; the button says "Gem"
//   "Gem" (ImportPhase -2)           the new transcription is written; the start page comes back
//   "Afbryd"                         nothing is written; the start page comes back
//
// "Gem" builds the new database under a passing name ("<new>.extract.vdb") in the new folder
// (data folder + new number + "/"): the group 1 record, the run of posts and their children
// (interchange/extract_copy.h). Only when the copy is whole does the file take its own name,
// which it never takes from an existing file, and only then is the documentation record of the
// new number written; after that the new transcription is the current one and the data folder
// is its folder. A failure says what failed and leaves the project base, the data folder, the
// current transcription and the folders as they were, so "Gem" may be pressed again.
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

void EXPORT_SETUP(StoreState& store, DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
