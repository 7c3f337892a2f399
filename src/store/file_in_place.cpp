#include "store/file_in_place.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "store/backup.h"
#include "store/base_io.h"

namespace vurn {
namespace {

// Blocks copied in one read when the open file is put back.
constexpr std::int32_t kBlocksPerRead = 1024;

// Writes every whole block of `from` into a new file `to`, made durable and closed.
Status copyBlocksTo(BlockFileSystem& fileSystem, BlockFile& from, const std::string& to) {
    std::int64_t bytes = 0;
    Status s = from.size(bytes);
    std::unique_ptr<BlockFile> copy;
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
    const Status closed = copy->close();
    return s.ok() ? closed : s;
}

// "/data/12345678.vdb" -> folder "/data/" and name "12345678", as the backup copies are named.
void splitDatabasePath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = path.substr(folder.size());
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vdb") == 0) name.resize(name.size() - 4);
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

}  // namespace

Status keepDatabaseInPlace(StoreState& store, Notices& notices) {
    OpenDatabase& db = store.database;
    if (!db.file) return Status::okStatus();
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
    // The file that took its place may hold what someone meant to keep: it becomes a copy first.
    Status s = replaced ? backupDatabase(*store.fileOps, folder, name) : Status::okStatus();
    const std::string aside = db.path + ".tmp";
    if (s.ok()) s = copyBlocksTo(*store.fileSystem, *db.file, aside);
    if (s.ok()) s = store.fileOps->renameFile(aside, db.path);
    if (s.ok()) s = reopenAtPath(store);
    if (!s.ok()) {
        // A copy left behind holds the same blocks as the open file: harmless.
        store.fileOps->removeFile(aside).ignoreError();
        notices.push_back(gone + ", mens programmet havde den \xE5" "ben, og jeg kan ikke l\xE6gge den tilbage: " +
                          fileErrorText(s.ioStatus()) +
                          ".\rDet gemte findes nu kun i programmet: afslut det ikke, men ret fejlen og gem igen, "
                          "eller kald p\xE5 hj\xE6lp.");
        return Status::cancelled(s.message());
    }
    std::string told = gone + ", mens programmet havde den \xE5" "ben.\rJeg har lagt den tilbage med alt, hvad der var "
                              "gemt i den, s\xE5 intet er tabt.";
    if (replaced) told += "\rDen anden fil er gemt som sikkerhedskopi " + backupCopyName(folder, name, 1) + ".";
    notices.push_back(told);
    return Status::okStatus();
}

Status replaceOpenDatabase(StoreState& store, const std::string& newVersion) {
    OpenDatabase& db = store.database;
    if (!db.file) return Status::invalidArgument("no database is open");
    Status s = store.fileOps->renameFile(newVersion, db.path);
    if (!s.ok()) return s;
    // The blocks may lie elsewhere in the new version: every part's index is built again.
    db.index.fill(PartIndex{});
    // When the new version cannot be opened, the old handle goes too: it holds a file that no
    // folder names, and the guard would take the new version for someone else's.
    if (!reopenAtPath(store).ok()) disconnectDatabase(db).ignoreError();
    return s;
}

bool keepOpenDatabaseInPlace() {
    Notices notices;
    const Status s = keepDatabaseInPlace(storeState(), notices);
    showNotices(notices);
    return s.ok();
}

}  // namespace vurn
