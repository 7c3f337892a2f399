#include "input/input_services.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

void SEARCH(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
