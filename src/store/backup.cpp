#include "store/backup.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/replace_file.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/data_check.h"

namespace vurn {
namespace {

// Where the database is copied before the copies move up: a failed copy never touches the files
// that count. (A chosen copy is copied to temporaryPathFor of the file it replaces.)
constexpr std::string_view kBackupAsideExtension = ".vd1.tmp";

constexpr std::array<const char*, 12> kMonths = {"-jan-", "-feb-", "-mar-", "-apr-", "-may-", "-jun-",
                                                 "-jul-", "-aug-", "-sep-", "-oct-", "-nov-", "-dec-"};

Status failedBackup(const Status& s) { return Status::ioError(s.ioStatus(), backupFailedMessage(s.ioStatus())); }

using Renames = std::vector<std::pair<std::string, std::string>>;

// Puts renamed copies back where they were, the last rename first.
void undoRenames(FileOperations& files, const Renames& done) {
    // A copy whose rename back fails stays under the next number: no copy is lost, and the
    // caller reports the backup's own failure.
    for (auto it = done.rbegin(); it != done.rend(); ++it) files.renameFile(it->second, it->first).ignoreError();
}

}  // namespace

std::string siblingFileName(std::string_view folder, std::string_view name, std::string_view extension) {
    return std::string(trimRight(folder)) + std::string(trimRight(name)) + std::string(extension);
}

std::string backupCopyName(std::string_view folder, std::string_view name, int copy) {
    return siblingFileName(folder, name, copy == 0 ? std::string(".vdb") : ".vd" + decimal(copy));
}

std::string separateCopyName(FileOperations& files, std::string_view folder, std::string_view name,
                             std::string_view extension) {
    std::string copy = siblingFileName(folder, name, extension);
    for (int k = 2; files.fileExists(copy); ++k) copy = siblingFileName(folder, name, std::string(extension) + decimal(k));
    return copy;
}

std::string newVersionPathFor(std::string_view file) {
    if (file.ends_with(".vdb")) file.remove_suffix(4);
    return std::string(file) + std::string(kNewVersionExtension);
}

void removeLeftoverFiles(FileOperations& files, std::string_view folder, std::string_view name) {
    std::vector<std::string> leftovers{siblingFileName(folder, name, kBackupAsideExtension)};
    // A conversion's new version and a restore's copy lie beside the file they replace: the
    // database, and for a database reached through a link the file the link leads to as well.
    const std::string database = backupCopyName(folder, name, 0);
    std::vector<std::string> replaced{database};
    std::string target;
    if (files.replacementTarget(database, target).ok() && target != database) replaced.push_back(target);
    for (const std::string& file : replaced) {
        leftovers.push_back(newVersionPathFor(file));
        leftovers.push_back(temporaryPathFor(file));
    }
    for (const std::string& leftover : leftovers) {
        // A leftover that cannot be removed now is tried again at the next check.
        if (files.fileExists(leftover)) files.removeFile(leftover).ignoreError();
    }
}

Status backupDatabase(FileOperations& files, std::string_view folder, std::string_view name) {
    const std::string database = backupCopyName(folder, name, 0);
    const std::string newest = backupCopyName(folder, name, 1);
    if (!files.fileExists(database)) return Status::okStatus();
    if (files.fileExists(newest)) {
        std::int64_t databaseTime = 0;
        std::int64_t newestTime = 0;
        if (files.modifiedTime(database, databaseTime).ok() && files.modifiedTime(newest, newestTime).ok() &&
            databaseTime == newestTime) {
            return Status::okStatus();
        }
    }
    const std::string aside = siblingFileName(folder, name, kBackupAsideExtension);
    Status s = files.copyFile(database, aside);
    if (!s.ok()) {
        files.removeFile(aside).ignoreError();  // a spare copy; the failure is reported
        return failedBackup(s);
    }
    int present = 0;
    while (present < kBackupCopies - 1 && files.fileExists(backupCopyName(folder, name, present + 1))) ++present;
    Renames moved;
    for (int k = present; k >= 1 && s.ok(); --k) {
        const std::string from = backupCopyName(folder, name, k);
        const std::string to = backupCopyName(folder, name, k + 1);
        if (files.fileExists(to)) {
            // Only the oldest copy can be in the way, before anything has moved.
            s = files.removeFile(to);
            if (!s.ok()) {
                files.removeFile(aside).ignoreError();  // a spare copy; the failure is reported
                return Status::ioError(s.ioStatus(), std::string(message::kBackupOldestKept));
            }
        }
        s = files.renameFile(from, to);
        if (s.ok()) moved.emplace_back(from, to);
    }
    if (s.ok()) s = files.renameFile(aside, newest);
    if (!s.ok()) {
        undoRenames(files, moved);
        files.removeFile(aside).ignoreError();  // a spare copy; the failure is reported
        return failedBackup(s);
    }
    return s;
}

std::string backupTimeText(std::int64_t nanoseconds) {
    constexpr std::int64_t kPerSecond = 1000000000;
    std::int64_t seconds = nanoseconds / kPerSecond;
    if (nanoseconds % kPerSecond < 0) --seconds;
    const auto time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    gmtime_r(&time, &fields);
    char text[32];
    std::snprintf(text, sizeof text, "%2d%s%4d%3d:%02d", fields.tm_mday, kMonths[static_cast<std::size_t>(fields.tm_mon)],
                  fields.tm_year + 1900, fields.tm_hour, fields.tm_min);
    return text;
}

std::vector<std::string> backupListLines(FileOperations& files, std::string_view folder, std::string_view name) {
    std::vector<std::string> lines = {fixedWidth(" \t    Database\t      fra", kBackupLineSize)};
    for (int copy = 0; copy <= kBackupCopies; ++copy) {
        const std::string file = backupCopyName(folder, name, copy);
        std::int64_t time = 0;
        const bool present = files.fileExists(file) && files.modifiedTime(file, time).ok();
        if (copy == 1 && (present || lines.size() > 1)) {
            lines.push_back(fixedWidth("Nr\t    Backupfil\t      fra", kBackupLineSize));
        }
        // A database that is gone is what the copies are for: they are listed all the same.
        if (!present && copy == 0) continue;
        if (!present) break;
        const std::string number = copy == 0 ? std::string(" ") : (copy < 10 ? " " : "") + decimal(copy);
        lines.push_back(fixedWidth(number + "\t" + file + "\t" + std::string(trimRight(backupTimeText(time))),
                                   kBackupLineSize));
    }
    return lines;
}

int chosenBackupCopy(std::string_view line) {
    if (line.size() < 3 || line[2] != '\t') return 0;
    const std::optional<std::int32_t> number = readInteger(line.substr(0, 2));
    return number && *number >= 1 && *number <= kBackupCopies ? *number : 0;
}

Status restoreBackupCopy(StoreState& store, std::string_view folder, std::string_view name, int copy,
                         Notices& notices) {
    if (copy < 1 || copy > kBackupCopies) {
        notices.emplace_back(message::kRestoreFailed);
        return Status::invalidArgument("no backup copy " + decimal(copy));
    }
    FileOperations& files = *store.fileOps;
    OpenDatabase& db = store.database;
    if (db.isOpen && sameText(db.openName, name) && !closeBase(store)) {
        notices.emplace_back(message::kRestoreFailed);
        return Status::ioError(store.ioStatus, "the open database could not be closed");
    }
    const std::string database = backupCopyName(folder, name, 0);
    std::unique_ptr<BlockFile> held;
    if (const Status inUse = holdForReplacement(store, database, held); !inUse.ok()) {
        notices.push_back(databaseInUseMessage(store, database,
                                               "Den genskabes ikke, f\xF8r det andet program har lukket den."));
        return inUse;
    }
    // A database reached through a link is restored in the file the link leads to, and the
    // copy taken aside lies beside that file: a rename cannot cross from one disk to another.
    std::string replaced;
    Status s = files.replacementTarget(database, replaced);
    if (!s.ok()) notices.push_back(s.message());
    const std::string aside = temporaryPathFor(replaced);  // 12345678.vdb.tmp
    if (s.ok()) s = files.copyFile(backupCopyName(folder, name, copy), aside);
    if (s.ok()) {
        s = backupDatabase(files, folder, name);
        if (!s.ok()) notices.push_back(s.message());
    }
    if (s.ok()) s = files.renameFile(aside, replaced);
    if (!s.ok()) {
        files.removeFile(aside).ignoreError();  // a spare copy; the failure is among the notices
        notices.emplace_back(message::kRestoreFailed);
    }
    // Opened only to hold the file that was replaced; nothing was written to it.
    if (held) held->close().ignoreError();
    return s;
}

void restoreAndCheck(StoreState& store, const std::string& folder, const std::string& name, int copy) {
    Notices notices;
    // Every failure of the restore is among the notices; the check runs on what the file is then.
    restoreBackupCopy(store, folder, name, copy, notices).ignoreError();
    showNotices(notices);
    // The restored file holds the transcription's records: where its groups stood is gone with
    // it. The user and documentation groups stand in the project base, which the restore did not
    // touch: the documentation group's record is the current transcription's, which the exit
    // keeps in the settings for the next start.
    const FormDefinition& form = store.host->form();
    for (int g = 1; g <= kMaxGroups; ++g) {
        if (g == form.userGroup || g == form.docGroup) continue;
        store.cursors.at(g).currentPost = 0;
        store.cursors.at(g).seq = 0;
    }
    if (!dataCheck(store, name)) WARN(message::kRestoredNotRepaired);
}

void splitDatabasePath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = path.substr(folder.size());
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vdb") == 0) name.resize(name.size() - 4);
}

void backupDatabaseAndReport(FileOperations& files, const std::string& folder, const std::string& name) {
    const Status s = backupDatabase(files, folder, name);
    if (!s.ok()) WARN(s.message());
}

}  // namespace vurn
