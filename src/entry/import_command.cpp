#include "entry/import_command.h"

#include "core/message_boxes.h"
#include "entry/entry_services.h"
#include "entry/entry_state.h"

namespace vurn {

void importCommand() {
    const EntryState& entry = entryState();
    if (entry.ImportRunning || entry.ExportRunning) return;
    TELL("Import varetages af importdelen, som endnu ikke er tilg\xE6ngelig i denne version");
}

}  // namespace vurn
