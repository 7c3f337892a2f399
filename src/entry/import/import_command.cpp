#include "entry/import/import_command.h"

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/entry_context.h"
#include "entry/documentation.h"
#include "entry/entry_services.h"
#include "entry/import/package_import.h"
#include "entry/project_setup.h"
#include "entry/rules/identifier_rules.h"
#include "platform/file_dialogs.h"

namespace vurn {
namespace {

constexpr int kStartPageStatus = 1092;
constexpr int kDocumentationPage = 1020;
constexpr int kEntry = 1016, kStatistics = 1103, kExport = 30020;

bool isZipPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && path.find('/', dot) == std::string::npos && lowcase(path.substr(dot)) == ".zip";
}

// The start page names the imported transcription, and the documentation page shows it.
void showImportedTranscription() {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DialogRecord& start = shell.dialogs.startPage;
    entry.DocFound = LOOKUPDOC(entry.TranscriptionNumber);
    if (entry.DocFound) {
        DLGSETFLAG(start, kStatistics, true);
        showReadyStatus();
        showTranscriptionCaptions();
        DLGSETTEXT(start, kExport, exportCaption(entry.TranscriptionNumber));
        DLGSETFLAG(start, kEntry, true);
        shell.formWindows.RebuildTabs = true;
    }
    VURN_SETUP(start, kDocumentationPage, CLICKED);
}

// The own-package road: the package chosen and imported.
void importOwnPackage() {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DLGSETTEXT(shell.dialogs.startPage, kStartPageStatus, std::string(trimRight(entry.DataFolder)) + "*.zip");
    // The dialog opens in the data folder.
    std::string chosen(trim(entry.DataFolder));
    FIND_FILEW(shell.FrameWindow, chosen, "Udpeg en fil til import",
               "Zip-pakke (xxxx.zip)|*.zip|Dokumentfil (xxxxdoc.csv)|*.csv||");
    if (isBlank(chosen)) {
        showReadyStatus();
        return;
    }
    const PackageChoice choice{std::string(trim(chosen)), isZipPath(std::string(trim(chosen)))};
    bool reported = false;
    std::string imported;
    entry.ImportRunning = true;
    const bool ok = VURN_IMPORT(choice, reported, imported);
    entry.ImportRunning = false;
    if (ok) {
        TELL("Import gennemf\xF8rt");
        entry.TranscriptionNumber = fixedWidth(imported, 8);
    } else if (!reported) {
        WARN("Importen mislykkedes");
    }
    PROJECTSETUP();
    if (ok) showImportedTranscription();
}

}  // namespace

void IMPORT() {
    EntryState& entry = entryState();
    if (entry.ImportRunning || entry.ExportRunning) return;
    for (GroupCursor& cursor : storeState().cursors) cursor.modified = false;
    entry.ImportPhase = 1;
    const std::string answer = ASK_YNC("Import af VURN-data (ja) eller andre formater (nej)");
    if (answer == "Yes") {
        importOwnPackage();
    } else if (answer == "No") {
        TELL("Import af andre formater er endnu ikke tilg\xE6ngelig i denne version");
    }
}

}  // namespace vurn
