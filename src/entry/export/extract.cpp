#include "entry/export/extract.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

void EXPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
