#include "store/file_in_place.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/replace_file.h"
#include "store/backup.h"
#include "store/base_io.h"

namespace vurn {
namespace {

// Blocks copied in one read when the open file is put back.
constexpr std::int32_t kBlocksPerRead = 1024;

// Writes every whole block of `from` into a new file `to`, made durable and left open (and so
// held for writing, see BlockFile) in `copy`.
Status copyBlocksTo(BlockFileSystem& fileSystem, BlockFile& from, const std::string& to,
                    std::unique_ptr<BlockFile>& copy) {
    std::int64_t bytes = 0;
    Status s = from.size(bytes);
    if (s.ok()) s = fileSystem.open(to, OpenMode::Replace, copy);
    if (!s.ok()) return s;
    const auto blocks = static_cast<std::int32_t>(std::min<std::int64_t>(bytes / kBlockSize, INT32_MAX));
    std::vector<unsigned char> chunk;
    BlockBytes block;
    for (std::int32_t first = 1; s.ok() && first <= blocks; first += kBlocksPerRead) {
        const std::int32_t count = std::min(kBlocksPerRead, blocks - first + 1);
        s = from.readBlocks(first, count, chunk);
        for (std::int32_t k = 0; s.ok() && k < count; ++k) {
            const auto at = chunk.begin() + static_cast<std::ptrdiff_t>(k) * kBlockSize;
            std::copy(at, at + kBlockSize, block.begin());
            s = copy->writeBlock(first + k, block);
        }
    }
    if (s.ok()) s = copy->sync();
    if (!s.ok()) {
        copy->close().ignoreError();  // the failure is reported; the caller removes the copy
        copy.reset();
    }
    return s;
}

// Opens the file at the open database's path again, in the mode it was open in, and lets the
// old handle go: from now on the store reads and writes the file the path names.
Status reopenAtPath(StoreState& store) {
    OpenDatabase& db = store.database;
    std::unique_ptr<BlockFile> reopened;
    const Status s = store.fileSystem->open(db.path, db.readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite, reopened);
    if (!s.ok()) return s;
    db.file->close().ignoreError();  // the old handle names a file that no folder holds any longer
    db.file = std::move(reopened);
    return s;
}

// A copy the guard keeps beside the database under a name of its own, outside the nine backup
// generations: 12345678.vdk, or 12345678.vdk2, .vdk3 ... when earlier ones exist.
constexpr std::string_view kKeptByGuardExtension = ".vdk";

// The open file's blocks kept in a copy of its own; the database goes on with that copy, open
// for reading only: the store gave way to the other program, and nothing more is saved.
Status keepOwnFileAndGiveWay(StoreState& store, const std::string& keptCopy) {
    OpenDatabase& db = store.database;
    std::unique_ptr<BlockFile> copy;
    Status s = copyBlocksTo(*store.fileSystem, *db.file, keptCopy, copy);
    if (s.ok()) s = copy->close();
    std::unique_ptr<BlockFile> shown;
    if (s.ok()) s = store.fileSystem->open(keptCopy, OpenMode::ReadOnly, shown);
    if (!s.ok()) return s;
    db.file->close().ignoreError();  // every save in it was synced when it was made; the copy holds them
    db.file = std::move(shown);
    db.readOnly = true;
    return s;
}

// Puts the open file's blocks back at `target` (the file the database path leads to), through a
// copy beside it that is held for writing before it takes the path, and goes on with that copy.
Status putOpenFileBack(StoreState& store, const std::string& target) {
    OpenDatabase& db = store.database;
    const std::string aside = temporaryPathFor(target);
    std::unique_ptr<BlockFile> copy;
    Status s = copyBlocksTo(*store.fileSystem, *db.file, aside, copy);
    if (s.ok()) s = store.fileOps->renameFile(aside, target);
    if (!s.ok()) {
        if (copy) copy->close().ignoreError();
        // A copy left behind holds the same blocks as the open file: harmless.
        store.fileOps->removeFile(aside).ignoreError();
        return s;
    }
    db.file->close().ignoreError();  // the old handle names a file that no folder holds any longer
    db.file = std::move(copy);
    return s;
}

}  // namespace

Status keepDatabaseInPlace(StoreState& store, Notices& notices) {
    OpenDatabase& db = store.database;
    // A file open for reading only holds nothing of the program's own: nothing to put back, and
    // the file at the path is never replaced by it.
    if (!db.file || db.readOnly) return Status::okStatus();
    FileIdentity open;
    if (!db.file->identity(open).ok()) return Status::okStatus();
    FileIdentity named;
    const Status atPath = store.fileSystem->pathIdentity(db.path, named);
    if (atPath.ok() && named == open) return Status::okStatus();
    // A file system that cannot say what a path names (NotFound) has nothing to compare with.
    if (atPath.kind() == Status::Kind::NotFound) return Status::okStatus();

    const bool replaced = atPath.ok();
    const std::string gone = "Databasen " + db.path + (replaced ? " er blevet erstattet af en anden fil"
                                                                 : " er blevet slettet");
    std::string folder;
    std::string name;
    splitDatabasePath(db.path, folder, name);
    FileOperations& files = *store.fileOps;

    // The file at the path is held while the open file takes its place, so that no other copy
    // begins to write it meanwhile. One that another program holds already is that program's
    // database now: putting ours back would throw away what it saves. The store gives way.
    std::unique_ptr<BlockFile> held;
    if (!holdForReplacement(store, db.path, held).ok()) {
        const std::string keptCopy = separateCopyName(files, folder, name, kKeptByGuardExtension);
        const std::string inUse = databaseInUseMessage(store, db.path, "");
        const Status s = keepOwnFileAndGiveWay(store, keptCopy);
        if (!s.ok()) {
            files.removeFile(keptCopy).ignoreError();  // a part copy; the open file is as it was
            notices.push_back(gone + ", mens programmet havde den \xE5" "ben.\r" + inUse +
                              "Jeg kan ikke gemme en kopi af den \xE5" "bne fil: " + fileErrorText(s.ioStatus()) +
                              ".\rDet gemte findes nu kun i programmet: afslut det ikke, men ret fejlen og gem igen, "
                              "eller kald p\xE5 hj\xE6lp.");
            return Status::cancelled(s.message());
        }
        notices.push_back(gone + ", mens programmet havde den \xE5" "ben.\r" + inUse +
                          "Jeg l\xE6gger ikke min fil tilbage over den, og intet mere kan gemmes her. Alt, hvad der var "
                          "gemt i min fil, er gemt som " + keptCopy + ".");
        return Status::okStatus();
    }

    // The file that took its place may hold what someone meant to keep: it becomes a copy first,
    // the newest backup copy while there is room among the nine; a full set of nine keeps its
    // oldest real version, and the other file gets a name of its own.
    const bool asBackupCopy = !files.fileExists(backupCopyName(folder, name, kBackupCopies));
    const std::string otherKept = asBackupCopy ? backupCopyName(folder, name, 1)
                                               : separateCopyName(files, folder, name, kKeptByGuardExtension);
    Status s = Status::okStatus();
    if (replaced) s = asBackupCopy ? backupDatabase(files, folder, name) : files.copyFile(db.path, otherKept);
    std::string target;
    if (s.ok()) s = files.replacementTarget(db.path, target);
    if (s.ok()) s = putOpenFileBack(store, target);
    if (held) held->close().ignoreError();  // opened only to hold the file that went
    if (!s.ok()) {
        notices.push_back(gone + ", mens programmet havde den \xE5" "ben, og jeg kan ikke l\xE6gge den tilbage: " +
                          fileErrorText(s.ioStatus()) +
                          ".\rDet gemte findes nu kun i programmet: afslut det ikke, men ret fejlen og gem igen, "
                          "eller kald p\xE5 hj\xE6lp.");
        return Status::cancelled(s.message());
    }
    std::string told = gone + ", mens programmet havde den \xE5" "ben.\rJeg har lagt den tilbage med alt, hvad der var "
                              "gemt i den, s\xE5 intet er tabt.";
    if (replaced) {
        told += "\rDen anden fil er gemt som " + std::string(asBackupCopy ? "sikkerhedskopi " : "") + otherKept + ".";
    }
    notices.push_back(told);
    return Status::okStatus();
}

Status replaceOpenDatabase(StoreState& store, const std::string& newVersion) {
    OpenDatabase& db = store.database;
    if (!db.file) return Status::invalidArgument("no database is open");
    // A database reached through a link gets the new version in the file the link leads to.
    std::string target;
    Status s = store.fileOps->replacementTarget(db.path, target);
    if (s.ok()) s = store.fileOps->renameFile(newVersion, target);
    if (!s.ok()) return s;
    // The blocks may lie elsewhere in the new version: every part's index is built again.
    db.index.fill(PartIndex{});
    // When the new version cannot be opened, the old handle goes too: it holds a file that no
    // folder names, and the guard would take the new version for someone else's.
    if (!reopenAtPath(store).ok()) disconnectDatabase(db).ignoreError();
    return s;
}

bool mayWriteDatabaseFile(StoreState& store, const std::string& path) {
    OpenDatabase& db = store.database;
    if (db.file && db.path == path) {
        if (db.readOnly) return false;
        FileIdentity open;
        FileIdentity named;
        if (!db.file->identity(open).ok() || !store.fileSystem->pathIdentity(path, named).ok() || named == open) {
            return true;
        }
        // Another file stands at the path: ours again only when nobody holds that one (the
        // guard then puts the open file back at the next save or close).
    }
    std::unique_ptr<BlockFile> probe;
    const bool heldElsewhere = !holdForReplacement(store, path, probe).ok();
    if (probe) probe->close().ignoreError();  // opened only to learn whether another program holds it
    return !heldElsewhere;
}

bool keepOpenDatabaseInPlace(StoreState& store) {
    Notices notices;
    const Status s = keepDatabaseInPlace(store, notices);
    showNotices(notices);
    return s.ok();
}

}  // namespace vurn
