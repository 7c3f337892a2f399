#include "entry/import/import_panel.h"

#include "app/shell/not_yet_available.h"
#include "dialogs/d160.h"
#include "entry/entry_services.h"
#include "entry/export/extract.h"
#include "entry/import/foreign_import_run.h"

namespace vurn {

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    if (entryState().ExportFlag) {
        EXPORT_SETUP(dialog, controlId, eventKind);
        return;
    }
    // OK ends the mapping: the records imported (phase 5) or the file converted (phase 8).
    if (eventKind == CLICKED && controlId == dlg160::OK && entryState().ImportPhase == 5) {
        importForeignFile(dialog);
        return;
    }
    if (eventKind == CLICKED && controlId == dlg160::OK && entryState().ImportPhase == 8) {
        convertImportFile(dialog);
        return;
    }
    commandNotYetAvailable(dialog, controlId, eventKind);
}

}  // namespace vurn
