#pragma once
// VURN_IMPORT: an exchange package (a zip file, or the documentation file of single files) read
// back into a new transcription: its documentation record and the profiles of its transcriber and
// proof-reader into the project base, its records into a new transcription database in the
// package's folder, with the links between households and persons rebuilt.
//
// Nothing is half done. The documentation and every data file are read and checked before the
// database is built, and it is built under a passing name ("<n>.import.vdb") by the Qt-free half
// (interchange/package_import.h); only when every part is in does it take its own name, and only
// then are an old transcription's documentation replaced (its database kept as a backup), the
// profiles and the new documentation stored. A failure leaves the project base, the data folder
// and the current transcription as they were.
#include <string>

#include "interchange/package_import.h"
#include "store/store_state.h"

namespace vurn {

// True when every part was imported. reported: the import told the user itself why it stopped.
// importedNumber: the number the new transcription has (blank when none was made).
bool VURN_IMPORT(StoreState& store, const PackageChoice& choice, bool& reported, std::string& importedNumber);

}  // namespace vurn
