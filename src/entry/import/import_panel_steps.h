#pragma once
// The steps of a foreign-file import that the import command and the import panel (dialog 160)
// share: the panel's lists and texts, the refresh of the column list, and the start of the
// foreign road from the command.
#include <string>

#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
#include "platform/dialog_layer.h"
#include "platform/window_handles.h"
#include "store/store_state.h"

namespace vurn {

// The next-step text while columns are mapped onto fields.
inline constexpr const char* kMappingHint = "Dobbeltklik i felt til venstre eller afslut med [OK]";

ForeignImport& foreignImport();
DialogRecord& importPanel();

// The window of a list view of the panel (1157 columns, 1162 fields).
WindowHandle panelList(int listId);

// True when the path's extension, in lower case, is ".zip".
bool isZipPath(const std::string& path);

// The foreign road of the import command, after "Nej": the file chosen, the source scanned and
// the panel left waiting for the transcription number (phase 2). False when it ended early; the
// caller then leaves the import (abandonImport).
bool startForeignImport(StoreState& store);

// The end of an import, of a package or of a foreign file: the project set up again, and the
// start page naming the imported transcription with its commands enabled ("Eksport" when it
// holds records); its tabs are rebuilt at its next opening.
void showStartPageAfterImport();

// The import left without importing: the start page shown again, the panel hidden, an open
// database closed, and the transcription the start page named when the import command began
// current again with its documentation. The phase stays as it was.
void abandonImport(StoreState& store);

// SHOW_IMPORT: reads the source again with the panel's skip count, counts its records with the
// rules' skip flags, rebuilds the helper fields and fills the 60 rows of the column list.
void SHOW_IMPORT(DialogRecord& panel);

// "Udfør": the transcription number taken from the selected row of the column list or from the
// page's first field, its documentation looked up (phase 2 to 3). False when the step ended
// early (a warning, or No to the overwrite question).
bool takeTranscriptionNumber(StoreState& store, DialogRecord& panel);

// OK in phases 2 and 3: the documentation checked and saved, the target group found by the
// part name, the field list filled, saved rules offered (to phase 5). False when the step ended
// early; the phase is then unchanged.
bool acceptImportDocumentation(DialogRecord& panel);

// The rules file beside the import file offered when there is one; loaded on Yes, the column
// list refreshed, and loadedText told.
void offerSavedRules(DialogRecord& panel, const std::string& loadedText);

// The status text 1091: the import documentation group's edit-mode letter and the phase.
void showPanelStatus(DialogRecord& panel);

// The rules file beside the import file ("<name>.imp").
std::string panelRulesFile();

}  // namespace vurn
