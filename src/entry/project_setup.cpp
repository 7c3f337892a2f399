/*
 * Brings the start page and the shared entry state into step with the project base and the current
 * transcription. projectSetup runs in a fixed order: parish list, check of the project base,
 * opening and counting its two groups, choice of a documented transcription, check of that
 * transcription's file. The choice sets DocFound, which then decides the texts and buttons through
 * showCurrentTranscription and offerTranscriptionRecords. The smaller functions repeat single
 * steps later, when the documentation or the records have changed, and
 * checkTranscriptionLeftForLater does the last check if it was put off.
 */
#include "entry/project_setup.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "app/shell/shell_state.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/project/project_texts.h"
#include "store/block_file.h"
#include "store/data_check.h"
#include "store/read_record.h"

namespace vurn {
namespace {

// Step 1: the parish list in the program folder, else in the start folder; empty when neither.
std::string findParishList(const ProgramIdentity& identity) {
    const std::string name = std::string(trim(identity.EditionCode)) + "sogne.csv";
    std::error_code error;
    // The path is made absolute, so the one kept in ParishListPath does not depend on the working
    // directory. With the error argument, absolute reports a failure there instead of throwing.
    const std::string inProgramFolder =
        pathFromSystem(std::filesystem::absolute(systemPath(identity.ProgramFolder + name), error).string());
    if (fileExists(inProgramFolder)) return inProgramFolder;
    const std::string inStartFolder = identity.StartFolder + name;
    return fileExists(inStartFolder) ? inStartFolder : std::string();
}

void showParishListVersion(DialogRecord& startPage, const std::string& path) {
    std::ifstream list(systemPath(path), std::ios::binary);
    if (!list) return;
    std::string line;
    if (!std::getline(list, line)) return;
    // The file is read in binary and getline removes only the line feed, so a list with CR LF line
    // ends would otherwise carry the CR into the version text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    DLGSETTEXT(startPage, dlg142::CENSogne, parishListVersion(line));
}

}  // namespace

bool checkWholeFile(StoreState& store, const std::string& name) { return dataCheck(store, name); }

bool transcriptionHoldsData() {
    const std::optional<std::string> file = transcriptionFile();
    // The order of the tests counts: a missing file ends the expression before ANYDATA can show
    // its note about an empty database.
    return file && fileExists(*file) && ANYDATA();
}

// Parish and period come from entry.Doc, so the documentation of the current number must have been
// looked up first; otherwise the number would stand beside another transcription's parish.
void showTranscriptionCaptions() {
    ShellState& shell = shellState();
    const EntryState& entry = entryState();
    DLGSETTEXT(shell.dialogs.startPage, dlg142::IndtastningEtc,
               transcriptionCaption(kEntryCaptionLead, entry.TranscriptionNumber, entry.Doc.Sogn, entry.Doc.Periode));
    DLGSETTEXT(shell.dialogs.startPage, dlg142::Korrektur,
               transcriptionCaption(kProofCaptionLead, entry.TranscriptionNumber, entry.Doc.Sogn, entry.Doc.Periode));
}

void showReadyStatus() {
    DLGSETTEXT(shellState().dialogs.startPage, dlg142::StatusText,
               readyForEntryStatus(entryState().TranscriptionNumber));
}

void showCurrentTranscription() {
    DialogRecord& start = shellState().dialogs.startPage;
    const EntryState& entry = entryState();
    if (entry.DocFound) {
        showReadyStatus();
        showTranscriptionCaptions();
        const std::optional<std::string> file = transcriptionFile();
        DLGSETTEXT(start, dlg142::VRNnrVdb, file ? *file : std::string(" "));
    } else {
        // No transcription is named, not even one whose documentation was deleted.
        DLGSETTEXT(start, dlg142::StatusText, kFillInDocumentationStatus);
        DLGSETTEXT(start, dlg142::VRNnrVdb, " ");
        DLGSETTEXT(start, dlg142::IndtastningEtc, kEntryCaptionUnnamed);
        DLGSETTEXT(start, dlg142::Korrektur, kProofCaptionUnnamed);
        DLGSETTEXT(start, dlg142::Eksport, kExportCaptionUnnamed);
    }
    // Runs with and without documentation, so that "Statistik" and "Eksport" are also switched off
    // when the documentation is gone.
    offerTranscriptionRecords();
    for (const int id : {dlg142::IndtastningEtc, dlg142::Korrektur}) DLGSETFLAG(start, id, entry.DocFound);
}

bool documentCurrentOrFirstTranscription(StoreState& store, const std::function<bool(const std::string&)>& lookUp) {
    EntryState& entry = entryState();
    const int d = formDefinition().docGroup;
    // The lookup is passed in because callers differ: the setup uses lookupDocumentation, the way
    // back from the documentation page takeStoredDocumentation.
    if (lookUp(entry.TranscriptionNumber)) return true;
    if (recordCountOf(store, d) == 0) return false;
    store.cursors.at(d).currentPost = 0;
    readDataAndReport(store, store.ioStatus, d, 1);
    // Field 1 of a documentation record is the transcription's number, kept 8 characters wide like
    // the result of postIdentifier. The number stays changed even if the second lookup fails.
    entry.TranscriptionNumber = fixedWidth(store.values.current.at(1), 8);
    return lookUp(entry.TranscriptionNumber);
}

void offerTranscriptionRecords() {
    DialogRecord& start = shellState().dialogs.startPage;
    const bool found = entryState().DocFound;
    // Statistics need only the documentation, while the export also needs records, which are
    // counted only when the documentation was found.
    DLGSETFLAG(start, dlg142::Statistik, found);
    DLGSETFLAG(start, dlg142::Eksport, found && transcriptionHoldsData());
}

void projectSetup(StoreState& store, TranscriptionCheck check) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& def = shell.definition;
    DialogRecord& start = shell.dialogs.startPage;
    const ProgramIdentity& identity = shell.identity;

    entry.ParishListPath = findParishList(identity);
    // Without a parish list the setup ends here: the project base is not opened and the buttons
    // keep their earlier state.
    if (entry.ParishListPath.empty()) {
        WARN("Jeg kan ikke finde sognelisten: " + std::string(trim(identity.EditionCode)) + "sogne.csv");
        return;
    }
    showParishListVersion(start, entry.ParishListPath);

    DLGSETTEXT(start, dlg142::START, def.DefinitionTitle);
    DLGSETTEXT(start, dlg142::VURNCendef, def.DefinitionVersion);
    DLGSETTEXT(start, dlg142::VURNCenhlp, shell.help.HelpVersion);
    showWindow(start.window, true);
    for (DialogRecord* hidden : {&shell.dialogs.tabHost, &shell.dialogs.userPage, &shell.dialogs.documentationPage}) {
        showWindow(hidden->window, false);
    }
    DLGSETFLAG(start, dlg142::VisHjaelpIBobler, false);
    // The setup also runs after an import, so marks left from earlier work are cleared before the
    // files are opened again.
    entry.GroupScanned.fill(false);
    entry.NewUserProfile = false;
    entry.NewDocumentation = false;

    // The name is kept padded to 16 characters, and walkProjectPart compares it with the open
    // database's name; the path below needs it without the padding.
    entry.ProjectBaseName = fixedWidth(std::string(trim(identity.EditionCode)) + "Projekt", 16);
    const std::string projectBasePath = identity.StartFolder + std::string(trimRight(entry.ProjectBaseName)) + ".vdb";
    // A project base that does not exist yet is no error and skips the check; one that exists but
    // fails it stops the setup before any group is opened.
    if (fileExists(projectBasePath) && !checkWholeFile(store, entry.ProjectBaseName)) {
        WARN("En permanent fejl i Projektbasen kan ikke korrigeres - kald p\xE5 hj\xE6lp");
        return;
    }

    // The start page shows no group's page: the two groups' files are opened, not made current.
    for (const int g : {def.docGroup, def.userGroup}) {
        openGroupFile(store, g);
        showCurrentRecord(store, g);
    }
    const int users = recordCountOf(store, def.userGroup);
    for (int k = 1; k <= users; ++k) readDataAndReport(store, store.ioStatus, def.userGroup, k);

    const int documents = recordCountOf(store, def.docGroup);
    entry.AnyProjectRecords = documents > 0 || users > 0;
    DLGSETFLAG(start, dlg142::DokumentationAfIndtastning, entry.AnyProjectRecords);
    DLGSETFLAG(start, dlg142::OversigtBrugere, users > 0);
    DLGSETFLAG(start, dlg142::OversigtDokumentation, false);
    if (entry.AnyProjectRecords) {
        // Reading the user records above filled the same store.values.current. The documentation
        // group is therefore opened and shown again before field 1 is taken as a transcription
        // number and the database path is put on the page.
        openGroupFile(store, def.docGroup);
        showCurrentRecord(store, def.docGroup);
        // A number that is already set wins; only a blank one is filled from the documentation
        // record shown, and only when there is one.
        if (isBlank(entry.TranscriptionNumber) && store.cursors.at(def.docGroup).seq > 0) {
            entry.TranscriptionNumber = fixedWidth(store.values.current.at(1), 8);
        }
        DLGSETTEXT(start, dlg142::ProjektVdb, store.database.path);
        entry.DocFound = documentCurrentOrFirstTranscription(
            store, [&store](const std::string& number) { return lookupDocumentation(store, number); });
        showCurrentTranscription();
        if (entry.DocFound) {
            DLGSETTEXT(
                start, dlg142::Eksport,
                transcriptionCaption(kExportCaptionLead, entry.TranscriptionNumber, entry.Doc.Sogn, entry.Doc.Periode));
            const std::optional<std::string> file = transcriptionFile();
            // A documented transcription may have no database file yet; then there is nothing to
            // check, now or later.
            if (file && fileExists(*file)) {
                if (check == TranscriptionCheck::Now) {
                    // Unlike the check of the project base, a failure here does not stop the
                    // setup.
                    checkWholeFile(store, entry.TranscriptionNumber);
                } else {
                    entry.TranscriptionCheckLeft = entry.TranscriptionNumber;
                }
            }
        }
    }
    // Group 0 stands for the start page, as in the navigation set up below.
    entry.currentGroup = 0;
    DLGSETFLAG(start, dlg142::OversigtDokumentation, recordCountOf(store, def.docGroup) > 0);
    setupNavigation(store, 0);
}

void checkTranscriptionLeftForLater(StoreState& store) {
    EntryState& entry = entryState();
    if (entry.TranscriptionCheckLeft.empty()) return;
    // The waiting name is emptied before the check starts, so a second call finds nothing to do
    // and the file is checked once for each setup that put it off.
    checkWholeFile(store, std::exchange(entry.TranscriptionCheckLeft, {}));
    DLGSETTEXT(shellState().dialogs.startPage, dlg142::StatusLine, entry.Doc.SourceForm);
}

}  // namespace vurn
