#pragma once
// The start page's "Eksport" (control 30020): the export menu (dialog 196) and the target of
// the chosen kind of export, handed to EXPORT. Nothing happens while the table view is open or
// an import or export runs. "Ekstrakt" prepares an extract (extract_preparation.h), which then
// goes on in the import panel.
//
//   "Default Eksport"            data folder + number + ".zip"
//   "Alternativ mappe"           a zip file chosen in the save dialog (".zip" added when the name has no extension)
//   "Eksportér som enkeltfiler"  the folder of the file chosen in the save dialog
#include "store/store_state.h"

namespace vurn {

void exportCommand(StoreState& store);

}  // namespace vurn
