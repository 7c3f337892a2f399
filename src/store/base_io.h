#pragma once
// Opening, creating, loading and closing the database on unit 3 (and attaching the second
// database of an extract on unit 8).
//
//   openBase(store, 3, "12345678", false, "O")   the transcription 12345678.vdb in the data
//                                                folder, for update, checked against the form
//   openBase(store, 3, projectBaseName, true, "N")   a new project base in the start folder
//   closeBase(store)
//
// One database is open at a time; OPEN_BASE refuses while one is open. After a successful
// open the index of every part's list is built (see part_index.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/status.h"
#include "store/block_file.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// Header text of a transcription's database: the transcription number in characters 1-8, from
// character 9 on for each data group g its id and " -   " at 9+8(g-1), "---" after the last.
std::string transcriptionHeaderText(const StoreHost& host);
// Header text of the project base: its name without trailing blanks, " database", two NULs.
std::string projectBaseHeaderText(std::string_view projectBaseName);
// Part head text: "<id> - " (project base: "Doc_ID - " / "User_ID - ") and the column names of
// data group p joined by "|", one NUL after them unless they fill the text.
std::string partHeadText(const StoreHost& host, int part, bool projectBase);
// The census code (10 characters) a census form's first post names in its second value:
// "CEN-1845" and "CEN1845" give "45", "CEN1845 B" gives "45B", a blank value "???". The value
// lists every part chosen for the transcription, a parent part before its child
// ("CEN-1845 CEN-1845-Personer"): when it begins with the title of a group of `form` and a
// blank, only that title is read, so that the next part's name is not taken for a form letter.
std::string censusTypeOfPostText(std::string_view postText, const FormDefinition& form);

// The file name: start folder (project base) or data folder, the name without trailing blanks,
// ".vdb".
std::string databasePath(const StoreHost& host, std::string_view name);

// The message for a database file another program holds for writing (an open refused with
// kFileInUseStatus): the file, its holder as far as the store's file system can say, and what
// follows for the user (fileInUseMessage).
std::string databaseInUseMessage(const StoreState& store, const std::string& path, std::string_view consequence);

// Holds the database file at `path` for writing while it is replaced as a whole (a restore, the
// rename of an imported file), so that no other program writes to the file that goes. Ok with
// `held` open; Ok with nothing held when there is no such file or it cannot be opened for writing
// for another reason (the replacement meets that reason itself); the kFileInUseStatus error when
// another program holds it: then it must not be replaced.
Status holdForReplacement(StoreState& store, const std::string& path, std::unique_ptr<BlockFile>& held);

// Opens db.path on unit 3 (taking its size first unless it is replaced) and connects the unit.
Status connectDatabase(StoreState& store, OpenMode mode);
// Closes unit 3 when a file is connected; the indexes go with it.
Status disconnectDatabase(OpenDatabase& db);

// Reads the header and finds the format level. A header whose numbers no file can have
// (nParts outside 1..50, last not above nParts) is damage. A last beyond the end of the file is
// lowered to the blocks present, with a notice. A header text beginning "????", or a part count
// the part heads contradict, is set right in memory and left for writeRepairedHeader.
Status loadBase(OpenDatabase& db, const StoreHost& host, bool projectBase, Notices& notices);
// Writes the header loadBase set right, after the file as it was went to a backup copy (once an
// open, shared with repairPartLayout). A file that cannot take the repaired header cannot take a
// save either: the open fails with the write's error rather than let the user type into it.
// A file open for reading only keeps the repair in memory.
Status writeRepairedHeader(StoreState& store, Notices& notices);

// Writes the header and the empty part heads of a file opened as new; format level 3.
Status initBase(OpenDatabase& db, const StoreHost& host, bool projectBase);

// A transcription's file whose part heads are this form's, but whose header names another
// number of parts, or some of whose part-head texts are destroyed, is damaged, not of an older
// layout: the blocks say how many part heads there are. The header's count and the destroyed
// texts are written again (with a notice each) instead of converting the file, which would
// leave the records of the parts the count no longer names behind. A file whose heads name
// other groups is left to the conversion.
Status repairPartLayout(StoreState& store, Notices& notices);

// What the part check of an open for update found.
struct PartCheck {
    bool misfit = false;    // a part's id differs from its group's id
    int questionPart = 0;   // a part whose id differs from the census code of part 1 (0: none)
};
// Compares the parts of the loaded file with the form's data groups and, for a census form,
// finds the census code of part 1's first post (db.censusCode).
Status checkParts(StoreState& store, PartCheck& check);
// The census repair after Yes to the question about questionPart: part 1's first post gets the
// documentation's form (the host's source form) in the value the census check reads (its
// second) and in each blank field whose label holds ": Tælling:"; the post is written back
// when that changed it. A documentation whose form names another census than questionPart's
// (or none, "???") cannot repair the file: nothing is written, and a notice says why.
//   second value "???", documentation "CEN-1845 CEN-1845-Personer", question part "45":
//   the value becomes "CEN-1845 CEN-1845-Personer", and the next open asks nothing.
Status repairCensusFields(StoreState& store, int questionPart, Notices& notices);

// Attaches the second database of an extract, opened by the caller for reading, to unit 8.
Status attachExtractFile(StoreState& store, std::unique_ptr<BlockFile> file);
// Closes the second database and frees unit 8 (nothing to do when none is attached).
Status detachExtractFile(StoreState& store);

// OPEN_BASE and CLOSE_BASE on the given store. Without indexLists the part indexes are left to
// be built at their first use (the whole-file check reads the file its own way).
bool openBase(StoreState& store, int unitNumber, const std::string& name, bool projectBase, const std::string& mode,
              bool indexLists = true);
bool closeBase(StoreState& store);
// INIT_BASE on the given store: initBase on its open file, then the part indexes built; the
// status word in store.ioStatus.
bool initBaseAndIndex(StoreState& store, bool projectBase);

}  // namespace vurn
