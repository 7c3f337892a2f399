#pragma once
// "Ekstrakt" in the export menu: the preparation of an extract. The user chooses a part of the
// current transcription (the list shows every part with records, with its count) and a new
// transcription number; the run of posts is the range marked in the part's table view, or all
// its posts. Then the import panel is shown with the import documentation page filled from the
// current transcription's documentation, titled "Dokumentation for Special eksport", as a
// two-step form whose steps EXPORT_SETUP (extract.h) carries out.
//
// The new number must be unused: no documentation record has it, and no database file lies
// where the extract would put it (data folder + number + "/" + number + ".vdb"). It becomes a
// folder and a file name, so only letters and digits are taken; it is upper-cased.
//
// True when the panel is shown and waits for the user (ImportPhase -1, the export flag set);
// false when the user cancelled or the preparation stopped with a message.
#include "store/store_state.h"

namespace vurn {

bool prepareExtract(StoreState& store);

// The extract is over: the import panel gets back the captions, title and controls it had
// before the extract borrowed it.
void giveBackImportPanel();

}  // namespace vurn
