#pragma once
// The choice of the parts (data groups) a transcription covers, from its parts field
// (keyword "Del": one part, "Dele": several, "Skema": one census form).
//
// ASK_DELE reads which parts already hold records (a read-only look at the transcription's
// file) and which the field names; while no part after the first holds records it offers the
// part-choice dialog (231), whose OK writes the chosen names back into the field. The parts
// text that results is kept in SourceForm, which the opening of the transcription reads.
#include "platform/window_handles.h"

namespace vurn {

void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog);

}  // namespace vurn
