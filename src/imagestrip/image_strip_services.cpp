#include "imagestrip/image_strip_services.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

void AO_STRIP_SUB(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
