#pragma once
// The database open on unit 3 kept where its path says.
//
// On Linux a file can be removed or replaced while the program holds it open (a sync tool, a
// careless rm): the program would go on reading and writing a file that no folder names, and
// everything written would be gone when it closes it. So before a save or a deletion writes,
// before the file is closed and before the exit's backup, the store compares the file its path
// names with the open file (device and inode). When they differ:
//   - a file that now stands at the path is kept as the newest backup copy (12345678.vd1), so
//     that the start page's restore list offers it;
//   - the open file's blocks are copied to <path>.tmp, which is renamed into place, and the
//     store goes on with the file at the path;
//   - the user is told which file it was and that nothing was lost.
// A replacement the store makes itself (the level-1 check's new version) goes through
// replaceOpenDatabase, which goes on with the file it put there: the guard never takes the
// program's own file for someone else's.
#include <string>

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// Ok when the path names the open file, at once or after it was put back (a notice says so);
// Cancelled, with the message in notices, when it could not be put back: then nothing may be
// written to the open file, because nothing written there would last. Ok when no database is
// open or its file cannot be lost (kept in memory).
Status keepDatabaseInPlace(StoreState& store, Notices& notices);

// The store's own replacement of the open database (the level-1 check's new version): renames
// newVersion over the open file's path and goes on with the file it put there, so that the
// guard above sees the file it holds and no one else's. Fails only when the rename fails, and
// then nothing has changed; when the new version cannot be opened, the path holds it and the
// database is closed (no file connected).
Status replaceOpenDatabase(StoreState& store, const std::string& newVersion);

// keepDatabaseInPlace on the installed store, its messages shown; false when the file could
// not be put back.
bool keepOpenDatabaseInPlace();

}  // namespace vurn
