#include "entry/commands/database_files.h"

#include <cerrno>

#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/project/post_counts.h"
#include "entry/project/project_texts.h"
#include "store/base_io.h"
#include "store/store_messages.h"

namespace vurn {
namespace {

bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Tells once (until the file opens for writing again) that a database cannot be written.
void tellUnwritable(const std::string& path, const std::string& text) {
    std::string& told = entryState().UnwritableFileTold;
    if (told == path) return;
    told = path;
    WARN(text);
}

// Opens the database `name` (the project base or a transcription) unless it is open already;
// another open database is closed first. A missing file is created; an existing one that cannot
// be opened stays as it is. A file or folder that cannot be written, or a file another program
// holds for writing, is said so, naming the file and why (and the other program, where the
// system can say); an existing file is then opened for reading, so that what it holds is shown
// (a save then says that it cannot be made).
bool openDatabase(StoreState& store, const std::string& name, bool projectBase) {
    OpenDatabase& db = store.database;
    if (db.isOpen && !sameText(db.openName, name)) closeBase(store);
    if (db.isOpen) return true;
    const std::string path = databasePath(*store.host, name);
    const bool exists = fileExists(path);
    if (openBase(store, 3, name, projectBase, exists ? "O" : "N")) {
        entryState().UnwritableFileTold.clear();
        return true;
    }
    const int refused = store.ioStatus;
    const bool inUse = refused == kFileInUseStatus;
    if (!isWriteRefusal(refused) && !inUse) return false;
    if (!exists) {
        tellUnwritable(path, "Jeg kan ikke oprette " + path + ": " + fileErrorText(refused) +
                                 ".\rIntet kan gemmes, f\xF8r der kan skrives i mappen.");
        return false;
    }
    const bool viewed = openBase(store, 3, name, projectBase, "R");
    if (inUse) {
        tellUnwritable(path, databaseInUseMessage(store, path,
                                                  viewed ? "Jeg viser, hvad den indeholder, men intet kan gemmes i den, "
                                                           "f\xF8r det andet program har lukket den."
                                                         : "Jeg kan ikke \xE5" "bne den."));
        return viewed;
    }
    tellUnwritable(path, "Jeg kan ikke skrive i " + path + ": " + fileErrorText(refused) +
                             (viewed ? ".\rJeg viser, hvad den indeholder, men intet kan gemmes, f\xF8r filen kan skrives."
                                     : "."));
    return viewed;
}

}  // namespace

bool openProjectBase(StoreState& store) { return openDatabase(store, entryState().ProjectBaseName, true); }

std::optional<std::string> transcriptionFile() {
    const EntryState& entry = entryState();
    if (!isUsableTranscriptionNumber(entry.TranscriptionNumber)) return std::nullopt;
    return transcriptionDatabasePath(entry.DataFolder, entry.TranscriptionNumber);
}

bool countTranscriptionPosts(const StoreState& store, const std::string& path) {
    return countPartPosts(*store.fileSystem, path, entryState().PostCounts);
}

bool openTranscriptionFile(StoreState& store) {
    const EntryState& entry = entryState();
    if (isBlank(entry.TranscriptionNumber)) {
        if (store.database.isOpen) closeBase(store);
        return false;
    }
    if (!isUsableTranscriptionNumber(entry.TranscriptionNumber)) {
        if (store.database.isOpen) closeBase(store);
        WARN(unusableNumberMessage(entry.TranscriptionNumber));
        return false;
    }
    return openDatabase(store, entry.TranscriptionNumber, false);
}

bool openDatabaseShownOnly(const StoreState& store) {
    const OpenDatabase& db = store.database;
    return db.isOpen && db.readOnly;
}

void letGoOfTranscriptionShownOnly(StoreState& store) {
    if (openDatabaseShownOnly(store) && !isProjectBaseOpen(store)) closeBase(store);
}

bool isProjectBaseOpen(const StoreState& store) {
    const OpenDatabase& db = store.database;
    return db.isOpen && sameText(db.openName, entryState().ProjectBaseName);
}

}  // namespace vurn
