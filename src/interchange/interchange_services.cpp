/*
 * Hands the event of IMPORT_SETUP, with its arguments unchanged, to commandNotYetAvailable.
 */
#include "interchange/interchange_services.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
