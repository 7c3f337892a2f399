#pragma once
// EXPORT: the current transcription written as an exchange package, into the zip file named
// (zip) or as single files into the folder named. It reads the transcription through the record
// store as the entry window does, shows the progress window, reports every outcome in a box,
// and only when the whole package is in place without a date error writes the export time
// (the long stamp) back into the documentation and into group 1. The start page's status line
// then says where the package went.
#include <string>

#include "interchange/package_format.h"
#include "store/store_state.h"

namespace vurn {

// The local time now, as the export stamps take it.
ExportTime localTimeNow();

void EXPORT(StoreState& store, const std::string& target, bool zip);

}  // namespace vurn
