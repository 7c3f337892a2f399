#include "entry/missing_database.h"

#include <optional>
#include <string>

#include "app/shell/shell_state.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/project/project_texts.h"
#include "entry/rules/identifier_rules.h"
#include "platform/file_dialogs.h"
#include "store/backup.h"

namespace vurn {
namespace {

// Whether an exit left backup copies of the transcription's database in the folder: a
// transcription whose documentation was never saved again after typing still shows by them that
// it held records.
bool backupCopiesLie(std::string_view folder, std::string_view number) {
    for (int copy = 1; copy <= kBackupCopies; ++copy) {
        if (fileExists(backupCopyName(folder, number, copy))) return true;
    }
    return false;
}

// "Ja": the start page's list of backup copies, for the file that is missing.
void offerBackupCopies() {
    ShellState& shell = shellState();
    if (shell.seams.VURN_BACKUPLIST) shell.seams.VURN_BACKUPLIST(shell.dialogs.startPage, dlg142::Sikkerhedskopier, CLICKED);
}

// "Nej": the file chosen where it lies. Its folder is stored as the documentation's data folder,
// so that every later road to this transcription finds it there too.
void lookInAnotherFolder(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const std::string number(trim(entry.TranscriptionNumber));
    std::string chosen = transcriptionDatabasePath(entry.DataFolder, number);
    FIND_FILEW(shell.FrameWindow, chosen, "Udpeg databasen " + number, "VURN_database (xxxx.vdb)|*.vdb||");
    if (isBlank(chosen)) return;
    const std::string folder = folderOfChosenFile(trimRight(chosen));
    if (!fileExists(transcriptionDatabasePath(folder, number))) {
        WARN(databaseNotInFolderMessage(folder, number));
        return;
    }
    if (!storeDocumentationFolder(store, number, folder)) {
        WARN("Datamappen " + folder + " kunne ikke gemmes i dokumentationen af " + number);
        return;
    }
    entry.DocFound = lookupDocumentation(store, number);
    DLGSETTEXT(shell.dialogs.startPage, dlg142::VRNnrVdb, transcriptionDatabasePath(entry.DataFolder, number));
}

}  // namespace

bool databaseAtHand(StoreState& store) {
    EntryState& entry = entryState();
    for (;;) {
        // A number that names no file is the opening's to tell.
        const std::optional<std::string> path = transcriptionFile();
        if (!path || fileExists(*path)) return true;
        DocumentedData data = storedDocumentedData(store, entry.TranscriptionNumber);
        data.backupCopies = backupCopiesLie(entry.DataFolder, trim(entry.TranscriptionNumber));
        if (!data.holdsData()) return true;
        const std::string answer = ASK_YNC(missingDatabaseQuestion(*path, entry.TranscriptionNumber, data));
        if (answer == "Yes") {
            offerBackupCopies();
        } else if (answer == "No") {
            lookInAnotherFolder(store);
        } else {
            return false;
        }
    }
}

}  // namespace vurn
