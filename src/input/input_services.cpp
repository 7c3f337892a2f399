#include "input/input_services.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

bool CLICKON(MessageRecord& message) { return false; }

bool CHECKMOUSEACTION(MessageRecord& message) { return false; }

void FDVI_BUTTONS(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void SEARCH(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
