#pragma once
// The printouts of the entry program: the documentation of the current transcription (the
// documentation page's "Udskriv dokumentation", 1041, and its Alt+U) and a range of records of
// the table view's group ("&Print", 1055: the print options dialog first). Both gather what they
// print from the store and the entry state and hand it to the printing layer.
#include "print/record_printout.h"
#include "store/store_state.h"

namespace vurn {

void PRINT_DOCUMENTATION(StoreState& store);
// Records first..last of the current group (its table view's group while that is shown).
void PRINT_DATA(StoreState& store, int first, int last, const PrintOptions& options);
// The table view's "&Print": the print options dialog for the shown group and its range marks,
// then the records of the range.
void printTableRange(StoreState& store);

}  // namespace vurn
