#pragma once
// The database open on unit 3 kept where its path says.
//
// On Linux a file can be removed or replaced while the program holds it open (a sync tool, a
// careless rm): the program would go on reading and writing a file that no folder names, and
// everything written would be gone when it closes it. So before a save or a deletion writes,
// before the file is closed and before the exit's backup, the store compares the file its path
// names with the open file (device and inode). When they differ:
//   - a file at the path that another program holds for writing (a second copy that opened the
//     path after the replacement) is that program's database now, and it is never renamed over:
//     the store keeps its own file as 12345678.vdk (.vdk2, ... beside earlier ones), goes on with
//     that copy for reading only, so nothing more is saved, and tells the user both names and
//     the other program;
//   - otherwise a file that now stands at the path is kept as the newest backup copy
//     (12345678.vd1), so that the start page's restore list offers it, or as 12345678.vdk when
//     nine copies exist already: the guard never pushes a real older version out of the nine;
//   - the open file's blocks are copied to <file>.tmp, held for writing before it is renamed
//     into place (at the file a symbolic link leads to, so the link stays a link), and the store
//     goes on with that copy;
//   - the user is told which file it was and that nothing was lost.
// A database open for reading only is never put back: it holds nothing the program saved.
// A replacement the store makes itself (the level-1 check's new version) goes through
// replaceOpenDatabase, which goes on with the file it put there: the guard never takes the
// program's own file for someone else's.
#include <string>

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// Ok when the path names the open file, at once or after it was put back (a notice says so), or
// when the store gave way to a program that holds the file at the path (a notice says so; the
// database is then open for reading only, and a save is refused naming that program);
// Cancelled, with the message in notices, when it could not be put back: then nothing may be
// written to the open file, because nothing written there would last. Ok when no database is
// open or its file cannot be lost (kept in memory).
Status keepDatabaseInPlace(StoreState& store, Notices& notices);

// The store's own replacement of the open database (the level-1 check's new version): renames
// newVersion over the open file's path and goes on with the file it put there, so that the
// guard above sees the file it holds and no one else's (a path that is a link keeps the link
// and gets the new version at the file it leads to). Fails only when the rename fails, and
// then nothing has changed; when the new version cannot be opened, the path holds it and the
// database is closed (no file connected).
Status replaceOpenDatabase(StoreState& store, const std::string& newVersion);

// True when this program may write the database file at `path`, and so the files that lie beside
// it and belong to it (its names file): the open database when it is that file, held for
// writing and still the file the path names; otherwise the file at the path when no other
// program holds it for writing (or there is none yet). A database shown for reading only (held
// by another program, write-protected, or the copy the store kept aside when it gave way) is
// not this program's to write.
bool mayWriteDatabaseFile(StoreState& store, const std::string& path);

// keepDatabaseInPlace with its messages shown; false when the file could not be put back.
bool keepOpenDatabaseInPlace(StoreState& store);

}  // namespace vurn
