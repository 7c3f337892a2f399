/*
 * The hold and the backup are taken in prepare, in that order, and commit ends the hold once the
 * rename has been tried. Both share one handle, held_, which the destructor also lets go.
 */
#include "store/database_replacement.h"

#include "store/backup.h"
#include "store/base_io.h"

namespace vurn {

Status DatabaseReplacement::prepare() {
    const Status held = holdForReplacement(store_, path_, held_);
    if (!held.ok()) return held;
    std::string folder;
    std::string name;
    splitDatabasePath(path_, folder, name);
    return backupDatabase(*store_.fileOps, folder, name);
}

Status DatabaseReplacement::commit(const std::string& newVersion) {
    std::string target;
    Status s = store_.fileOps->replacementTarget(path_, target);
    if (s.ok()) s = store_.fileOps->renameFile(newVersion, target);
    // Runs after a failed rename too, so a second try needs prepare again to hold the file.
    release();
    return s;
}

std::string replacementRefusedMessage(const StoreState& store, const Status& refused, const std::string& path,
                                      std::string_view inUseConsequence) {
    if (refused.kind() == Status::Kind::IoError && refused.ioStatus() == kFileInUseStatus) {
        return databaseInUseMessage(store, path, inUseConsequence);
    }
    return refused.message() + "\rUden sikkerhedskopi erstatter jeg ikke " + path + " - intet er importeret";
}

void DatabaseReplacement::release() {
    // Opened only to hold the file; nothing was written to it.
    if (held_) held_->close().ignoreError();
    // Leaves held_ null, so the destructor's call after commit does nothing.
    held_.reset();
}

}  // namespace vurn
