#pragma once
// IMPORT, the start page's "Import": asks whether a package of this program's own (Yes) or a file
// of another format (No) is to be imported. Yes lets the user pick the zip package or the
// documentation file and imports it; the start page then shows the transcription the import
// made, or, after a failure, still the one it showed before. No lets the user pick a ";"- or
// ","-separated text file (or a member of a zip package), reads it once to learn its columns and
// records, and leaves the import panel beside the import documentation page, where the panel's
// steps (IMPORT_SETUP) carry the import on. Nothing happens while an import or an export runs.
#include "store/store_state.h"

namespace vurn {

void IMPORT(StoreState& store);

}  // namespace vurn
