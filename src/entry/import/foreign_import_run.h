#pragma once
// The two last steps of a foreign-file import, run from the import panel's OK button: the
// window half of interchange/foreign_import.h (which says what each step does), giving the run
// the panel, the progress window, the log and the transcription's files.
//
// convertImportFile (phase 8) runs the conversion; importForeignFile (phase 5) runs the import
// and returns to the start page.
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

void convertImportFile(StoreState& store, DialogRecord& panel);
void importForeignFile(StoreState& store, DialogRecord& panel);

}  // namespace vurn
