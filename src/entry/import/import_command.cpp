#include "entry/import/import_command.h"

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/import/import_panel_steps.h"
#include "entry/import/package_import.h"
#include "entry/project_setup.h"
#include "entry/rules/identifier_rules.h"
#include "platform/file_dialogs.h"

namespace vurn {
namespace {

// The own-package road: the package chosen and imported. False when no package was chosen;
// otherwise the start page is set up anew for the imported transcription, or after a failure
// for the one the import left current.
bool importOwnPackage(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DLGSETTEXT(shell.dialogs.startPage, dlg142::StatusText, std::string(trimRight(entry.DataFolder)) + "*.zip");
    // The dialog opens in the data folder.
    std::string chosen(trim(entry.DataFolder));
    FIND_FILEW(shell.FrameWindow, chosen, "Udpeg en fil til import",
               "Zip-pakke (xxxx.zip)|*.zip|Dokumentfil (xxxxdoc.csv)|*.csv||");
    if (isBlank(chosen)) return false;
    const PackageChoice choice{std::string(trim(chosen)), isZipPath(std::string(trim(chosen)))};
    bool reported = false;
    std::string imported;
    entry.ImportRunning = true;
    const bool ok = VURN_IMPORT(store, choice, reported, imported);
    entry.ImportRunning = false;
    if (ok) {
        TELL("Import gennemf\xF8rt");
        entry.TranscriptionNumber = fixedWidth(imported, 8);
    } else if (!reported) {
        WARN("Importen mislykkedes");
    }
    if (!ok) {
        projectSetup(store, TranscriptionCheck::Now);
        return true;
    }
    showStartPageAfterImport();
    VURN_SETUP(shellState().dialogs.startPage, dlg142::DokumentationAfIndtastning, CLICKED);
    return true;
}

// What every import starts from: nothing modified, the documentation's parts unknown, no
// target group and no skip flags, the panel at its first step.
void resetImportState(StoreState& store) {
    EntryState& entry = entryState();
    for (GroupCursor& cursor : store.cursors) cursor.modified = false;
    entry.Doc.SourceForm = fixedWidth("???", entry.Doc.SourceForm.size());
    entry.Doc.BookKind = fixedWidth("", entry.Doc.BookKind.size());
    ImportRuleSet& rules = importRules().rules;
    rules.dataType = 0;
    for (int i = 1; i <= kRuleFields; ++i) rules.rule(i).skipIfBlank = false;
    entry.LastFieldFocus = kNoWindow;
    DialogRecord& panel = importPanel();
    showControl(panel, dlg160::List1162, false);
    enableControl(panel, dlg160::Laenkning, false);
    enableControl(panel, dlg160::GemRegler, false);
    entry.ImportPhase = 1;
    DLGSETTEXT(panel, dlg160::Status, "1");
    DLGSETTEXT(panel, dlg160::OK, "OK");
}

}  // namespace

void showStartPageAfterImport() {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DialogRecord& start = shell.dialogs.startPage;
    PROJECTSETUP();
    entry.DocFound = LOOKUPDOC(entry.TranscriptionNumber);
    if (!entry.DocFound) return;
    showCurrentTranscription();
    DLGSETTEXT(start, dlg142::Eksport, exportCaption(entry.TranscriptionNumber));
    shell.formWindows.RebuildTabs = true;
}

void IMPORT(StoreState& store) {
    EntryState& entry = entryState();
    if (entry.ImportRunning || entry.ExportRunning) return;
    foreignImport() = ForeignImport{};
    foreignImport().numberBeforeImport = entry.TranscriptionNumber;
    resetImportState(store);
    const std::string answer = ASK_YNC("Import af VURN-data (ja) eller andre formater (nej)");
    if (answer == "Yes" && importOwnPackage(store)) return;
    if (answer == "No" && startForeignImport(store)) return;
    // Cancel, no file chosen, or a file that cannot be imported: nothing was imported.
    abandonImport(store);
}

}  // namespace vurn
