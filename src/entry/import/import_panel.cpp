#include "entry/import/import_panel.h"

#include "app/shell/not_yet_available.h"
#include "entry/entry_services.h"
#include "entry/export/extract.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    if (entryState().ExportFlag) {
        EXPORT_SETUP(dialog, controlId, eventKind);
        return;
    }
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
