#include "print/print_services.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

void VURN_PRINT(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

void SETUPFONT_MM(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
