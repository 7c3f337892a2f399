#pragma once
// StoreState: everything the record store keeps between calls, in one place. The program makes
// one at start-up and installs it (Installation<StoreState>); the upper-case routines work on the
// installed one, the lower-case functions on the one they are given. Tests make their own.
//
// What the store needs from the layers above it comes through small seams that those layers
// install: StoreHost (the form, the group ids, folders and names), RecordShower (the entry
// window, which shows a record READ_DATA found), DatabaseConverter (the conversion of a file
// that no longer fits the form), StoreLog (the program's log file) and StatusLine (the start
// page's status text, where the whole-file check reports).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "store/file_operations.h"

namespace vurn {

using FieldValues = OneBasedArray<std::string, kMaxFields>;

// Where a group stands in its part.
struct GroupCursor {
    std::int32_t currentPost = 0;  // block of the current post; 0: none chosen; <= nParts+1: the
                                   // part's end marker after a search that did not find its number
    std::int32_t seq = 0;          // sequence number of the current post
    std::int32_t recordCount = 0;  // posts of the part as the program counts them
    bool modified = false;         // the record shown differs from the post stored
};

// The value sets through which every other layer exchanges record contents with the store.
struct RecordValues {
    FieldValues current;                                // the record shown or edited in the current group
    std::int32_t currentCount = 0;                      // meaningful current values; writers set it to the field count
    FieldValues second;                                 // a second record of any group (copy source, linked or extract record)
    std::int32_t secondCount = 0;                       // meaningful second values
    OneBasedArray<FieldValues, kMaxGroups> prevValues;  // per group and field the last saved value
};

// The posts of one part in list order, kept so that a read by sequence number and an append
// need no walk. Built from a clean walk of the part; every change of the list keeps it right.
// When it cannot be trusted (damage found, a change failed half-way) the walks of the list are
// used instead, and the next use builds it again.
struct PartIndex {
    bool trusted = false;             // posts is exactly the part's list as stored
    bool unsound = false;             // the last build met damage: no new build until the list changes
    std::vector<std::int32_t> posts;  // posts[k-1] is the block of the post with sequence number k
    std::vector<std::int32_t> misnumbered;  // positions, rising, whose post stores another seq-#
};

// The database open on unit 3.
struct OpenDatabase {
    bool isOpen = false;                              // open flag: a usable database is open
    std::string openName;                             // name argument of the last successful OPEN_BASE
    std::string path;                                 // full file name of the last OPEN_BASE
    bool newFile = false;                             // opened in mode N; INIT_BASE works only then
    bool readOnly = false;                            // opened in mode R: repairs stay in memory
    std::int64_t fileSize = 0;                        // bytes, taken at the open in modes R and O
    std::unique_ptr<BlockFile> file;                  // the connected file; null when unit 3 is free
    RecordBlock header;                               // StoreHeader (block 1); the reference while open
    OneBasedArray<RecordBlock, kMaxParts> partHeads;  // working copies of the part heads
    std::int32_t formatLevel = 1;                     // FormatLevel of the open file; 1 before any load
    std::string censusCode;                           // 10: CensusType of the file being opened
    bool repairedAtOpen = false;                      // the open rewrote a damaged header, part head or part count
    bool headerRepairPending = false;                 // the load set the header right in memory; written after the copy
    OneBasedArray<PartIndex, kMaxParts> index;        // the posts of each part, in list order
};

// The second database of an extract, read only, on unit 8.
struct ExtractDatabase {
    std::unique_ptr<BlockFile> file;  // null when unit 8 is free
    RecordBlock bounds;               // its nParts and, as last, its number of whole blocks
};

// The outputs of one LISTCHECK: the run of children around a child post and its parent.
struct ListCheckResult {
    std::int32_t first = 0;      // block of the run's first post
    std::int32_t last = 0;       // block of the run's last post
    std::int32_t parent = 0;     // block of the parent post the check used
    std::int32_t parentSeq = 0;  // the parent's seq-#, when the parent was taken from the child
    std::int32_t count = 0;      // posts in the run
};

// What the store reads from the layers above it.
class StoreHost {
public:
    virtual ~StoreHost() = default;
    virtual const FormDefinition& form() const = 0;
    // The 3-character id of data group g given by the entry form build; blank for special groups.
    virtual std::string groupId(int group) const = 0;
    virtual std::string dataFolder() const = 0;           // ends with its separator
    virtual std::string startFolder() const = 0;          // ends with its separator
    virtual std::string projectBaseName() const = 0;      // 16 characters
    virtual std::string transcriptionNumber() const = 0;  // 8 characters
    virtual std::string sourceForm() const = 0;           // first field of the current documentation (200)
    virtual std::string programVersion() const = 0;       // 60 characters
};

// How READ_DATA hands a record to the entry window.
struct ShownRecordLayout {
    OneBasedArray<bool, kMaxFields> windowKept;  // true: leave this field's window as it is
    int focusField = 0;                          // first field whose keyword names no computed value (0: none)
    bool linkButtonEnabled = false;              // an "X+nr" or "X-ref" field asks for the group's link button
};

struct StoreState;

class RecordShower {
public:
    virtual ~RecordShower() = default;
    // READ_DATA found a post of group g in `store` and computed the values the store knows. The
    // window layer runs the rules of the presentation keywords ("Skema ", "AO    ", "AOopsl"),
    // which may change values (the form type's status goes to the store's ioStatus), puts each
    // value without trailing blanks into its field window (except where windowKept), and gives
    // the focus. Returns true when it corrected a value.
    virtual bool showRecord(StoreState& store, int group, FieldValues& values, const ShownRecordLayout& layout) = 0;
    // Every READ_DATA ends here, found or not: group g's edit mode goes back to browse unless
    // it is proof-reading browse.
    virtual void readDataEnded(int group) = 0;
};

class DatabaseConverter {
public:
    virtual ~DatabaseConverter() = default;
    // Rebuilds the closed database file `name` of the store for the current form; census code as
    // found. True when the database file now is the converted one; false when it is still the
    // file as it was (the conversion said why).
    virtual bool convertBase(StoreState& store, int unitNumber, const std::string& name,
                             const std::string& censusCode) = 0;
};

// The program's log file as the store writes to it (the whole-file check, the conversion).
class StoreLog {
public:
    virtual ~StoreLog() = default;
    // One line, cp1252, without its line end.
    virtual void writeLine(const std::string& line) = 0;
    // The log file's full path, for the messages that point the user to it.
    virtual std::string path() const = 0;
};

// The start page's status text (control 1091 of dialog 142).
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void showStatus(const std::string& text) = 0;
};

struct StoreState {
    BlockFileSystem* fileSystem = &posixFileSystem();  // where database files are opened
    StoreHost* host = nullptr;                         // the form, group ids, folders, names
    RecordShower* shower = nullptr;                    // the entry window's part of READ_DATA (none: nothing shown)
    DatabaseConverter* converter = nullptr;            // the conversion (none: a misfit file is not opened)
    FileOperations* fileOps = &diskFileOperations();   // copies, renames and times of whole files
    StoreLog* log = nullptr;                           // the program's log file (none: lines are dropped)
    StatusLine* statusLine = nullptr;                  // the start page's status text (none: not shown)
    OpenDatabase database;                             // the database on unit 3
    ExtractDatabase extract;                           // the database on unit 8
    RecordValues values;                               // current, second and previous values
    RecordBlock blockA;                                // working block A: first block of the post read or written
    RecordBlock blockB;                                // working block B: continuations, free blocks, second records
    RecordBlock blockC;                                // working block C: used by the conversion
    OneBasedArray<GroupCursor, kMaxGroups> cursors;    // where each group stands in its part
    std::int32_t ioStatus = 0;                         // the shared I/O status word (0 = success)
    ListCheckResult deleteCheck;                       // LISTCHECK outputs of the last child deletion
    ListCheckResult insertCheck;                       // LISTCHECK outputs of the last linked insert
};

// The installed StoreState (installed<StoreState>()); throws std::logic_error when none is installed.
StoreState& storeState();

// The part of the open file that group g is stored in: g for a data group, g minus the number
// of data groups for the special groups after them (the project base).
int partOfGroup(const FormDefinition& form, int group);

}  // namespace vurn
