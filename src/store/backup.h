#pragma once
// Rolling backup copies of a database file, and the restore from one of them.
//
// Beside /data/12345678.vdb lie up to nine copies, 12345678.vd1 (the newest) to 12345678.vd9
// (the oldest). BACKUP("/data/", "12345678"):
//   - no database file: nothing;
//   - .vd1 has the database's modification time: it holds this version already, nothing;
//   - else the database is copied aside first; then .vd8 (when .vd1 .. .vd8 all exist) moves to
//     .vd9 (the old .vd9 goes), ..., .vd1 to .vd2, and the copy becomes .vd1. Only the copies
//     before the first missing number move: with .vd1, .vd2 and .vd4, the .vd4 stays.
// Copies keep the modification time of the database, so two backups without a change between
// them make one copy. Whatever fails, the copies that existed stay as they were (only the
// oldest copy, which was to go anyway, may be gone).
//
// The restore copies a chosen copy back over the database: the copy is taken aside first, the
// database as it is becomes a backup copy itself (so a restore can be undone by restoring .vd1),
// and the database file is replaced in one step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "store/file_operations.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

constexpr int kBackupCopies = 9;
// A restore list line holds this many characters.
constexpr std::size_t kBackupLineSize = 200;

// folder, name and extension joined, folder and name without trailing blanks:
// ("/data/  ", "12345678", ".vdb") -> "/data/12345678.vdb".
std::string siblingFileName(std::string_view folder, std::string_view name, std::string_view extension);
// The database file (copy 0) or backup copy k (1..9).
std::string backupCopyName(std::string_view folder, std::string_view name, int copy);

// A copy kept beside the database under a name of its own, outside the nine generations: the
// first of <name><extension>, <name><extension>2, <name><extension>3 ... that does not exist,
// so that no earlier copy is ever replaced: ("/data/", "12345678", ".vdx") -> "/data/12345678.vdx".
std::string separateCopyName(FileOperations& files, std::string_view folder, std::string_view name,
                             std::string_view extension);

// A whole new version of a database is built under this extension beside it and then renamed
// over it in one step (the conversion, the level-1 check).
inline constexpr std::string_view kNewVersionExtension = ".vd$";
// Where the new version of the database file `file` is built: beside it, for the rename:
// "/data/12345678.vdb" -> "/data/12345678.vd$", "/archive/K1845" -> "/archive/K1845.vd$".
std::string newVersionPathFor(std::string_view file);
// The files a backup, a restore, a conversion or a level-1 check leaves behind when the program
// is stopped half-way (12345678.vd1.tmp, .vdb.tmp, .vd$): none of them is the database or one of
// its copies, and they may be as large as the database. Removed once the database has opened;
// for a database reached through a link, also the new version and the restore's copy beside the
// file the link leads to, where they are made.
void removeLeftoverFiles(FileOperations& files, std::string_view folder, std::string_view name);

// One rolling backup; the Status message is the warning to show when it failed.
Status backupDatabase(FileOperations& files, std::string_view folder, std::string_view name);

// A modification time as the restore list shows it, in universal time: " 3-oct-2013 14:05".
std::string backupTimeText(std::int64_t nanoseconds);
// The lines of the restore list (200 characters each, columns separated by TAB): the heading,
// the database and its time, then the copies' heading and one numbered line per copy 1, 2, ...
// up to the first missing one. A missing database has no line; its copies are still listed.
std::vector<std::string> backupListLines(FileOperations& files, std::string_view folder, std::string_view name);
// The copy a chosen list line names (1..9); 0 for a heading, the database line or a blank line.
int chosenBackupCopy(std::string_view line);

// Copies backup copy `copy` back over the database `name` in `folder`, closing the database when
// it is open under that name. The warnings to show go to notices (a failure, or the backup of
// the database as it was, leaves the database as it was). A database another program holds for
// writing is not replaced: the notice names the file and that program.
Status restoreBackupCopy(StoreState& store, std::string_view folder, std::string_view name, int copy,
                         Notices& notices);

// The end of the restore command once the user has confirmed it: copy `copy` back (warnings
// shown), the current post and seq of every group but the user and documentation groups (which
// stand in the project base) cleared, then the whole-file check of the database
// ("Fejl i Databasen er ikke blevet korrigeret" when the check could not be done).
void restoreAndCheck(StoreState& store, const std::string& folder, const std::string& name, int copy);

// "/data/12345678.vdb" -> folder "/data/" and name "12345678", as the backup copies are named.
void splitDatabasePath(const std::string& path, std::string& folder, std::string& name);
// BACKUP: backupDatabase with its failure shown.
void backupDatabaseAndReport(FileOperations& files, const std::string& folder, const std::string& name);

}  // namespace vurn
