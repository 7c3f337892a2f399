#pragma once
// Writing posts: saveRecord appends, inserts or overwrites a post of a group's part with the
// values it is given; DELETE_DATA and DELETE_RECORD unlink and free posts; FREE_RECORD puts a
// chain of blocks on the free list. The store is told the group, the values and the place of
// every save and the group of every deletion: it asks the window above it for none of them.
//
//   writeRecord(store, g, 0)    append
//   writeRecord(store, g, -X)   insert before the post in block X
//   writeRecord(store, g, X)    write over the post in block X (the group's current post)
//
// Every change keeps the part's doubly linked list, the seq-#s, the part head, the header and
// the free list consistent, and each change ends with the file synced, but for the renumbering
// of the posts after an inserted or deleted one: those seq-#s reach the disk with the file's
// next sync, and a power cut before that leaves numbers the whole-file check renumbers. The
// blocks of a new text are written before anything links to them, and an overwritten post keeps
// its old blocks until its first block names the new ones: a save that fails at any write
// leaves every post saved before it readable (at worst a few blocks are left unused, which the
// whole-file check frees).
// A disk may keep unsynced writes in any order when the power goes, so a sync stands before the
// write that makes a save visible (the link to a new post, the first block of an overwritten
// post) and before blocks that a post no longer names are freed (after an overwrite or an
// unlink): whatever part of a save reached the disk, the post is there whole in its old or its
// new version, and every other post as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// What a save does in its group's part.
enum class SaveKind {
    append,             // after the part's last post
    insertBefore,       // before the post in block `post`
    insertChildBefore,  // before the post in block `post`; then the run of children around the new
                        // post is checked (store.insertCheck)
    overwrite,          // over the post in block `post`
};

// One record's way to the disk: the group whose part takes it, how, and where. A `post` that
// names no post (0, a part head or an end marker) appends, whatever the kind: an insert before
// "no current record" adds the record at the end.
struct RecordSave {
    int group = 0;
    SaveKind kind = SaveKind::append;
    std::int32_t post = 0;
};

// The save of writeRecord's post number n: 0 appends, -X inserts before X, X writes over X.
RecordSave recordSaveAt(int group, std::int32_t n);

// Saves valueCount values as a post of save.group's part, as the save says. On success the
// group's cursor names the new or overwritten post, and its record is no longer modified; a
// failed save leaves it modified, to be saved again.
Status saveRecord(StoreState& store, const RecordSave& save, const FieldValues& values, std::int32_t valueCount,
                  Notices& notices);

// saveRecord after a look at whether the path still names the open file, with the notices and
// any failure shown (a save that failed on the disk says so: the callers only test the status);
// routine names the save in those messages ("WriteRecord", "Write_Data"). Status is 0 once the
// record is on the disk; returns whether it is.
bool saveRecordAndReport(StoreState& store, std::int32_t& status, const RecordSave& save, const FieldValues& values,
                         std::int32_t valueCount, std::string_view routine);

// The append of saveRecordAndReport, for a database being built, which no other program writes
// yet: without the look, before each record, at whether the path still names the open file (a
// system call or two per record); the builder looks when it sees fit (once per run of blocks
// written), and CLOSE_BASE looks when the file is done. The status word is the store's ioStatus.
bool appendToDatabaseBeingBuilt(StoreState& store, int group, const FieldValues& values, std::int32_t valueCount);
// The same append with its notices shown but a refusal left to the caller, who learns from the
// Status why: an I/O error (the disk refused the file's blocks; the file is not whole) or a record
// that cannot be stored (it does not fit a post; nothing of it was written).
Status appendRecordBeingBuilt(StoreState& store, int group, const FieldValues& values, std::int32_t valueCount);

// writeRecord for group g with the store's current values: packs them (refused when the packed
// text would pass 5000 characters) and appends (n = 0), inserts before post -n (n < 0) or writes over post n
// (n > 0). An n that names a part head or an end marker (|n| <= nParts+1) appends. A broken
// end of the list met on the way is repaired, with a notice.
Status writeRecord(StoreState& store, int group, std::int32_t n, Notices& notices);

// DELETE_RECORD: unlinks post `post` from the part of group g, frees its blocks, renumbers
// the posts after it and, for a child post, the parent's run of children.
Status deleteRecord(StoreState& store, std::int32_t post, int group, Notices& notices);

// The deletion of DELETE_DATA once the post is found: the post's children first (for a parent
// group), then the post. Stops, keeping the parent, when a child cannot be deleted.
Status deletePostAndChildren(StoreState& store, int group, std::int32_t post, Notices& notices);

// DELETE_DATA for group g: reads post seq of the group (shown as READ_DATA shows it), then
// deletes it with its children; the status word in store.ioStatus, notices and failures shown.
// True when the post is gone.
bool deleteDataAndReport(StoreState& store, int group, std::int32_t seq);
// deleteRecord's upper contract: the status word in store.ioStatus, notices and failures shown.
// True when the post is gone.
bool deleteRecordAndReport(StoreState& store, std::int32_t post, int group);
// Status 0: the chain of blocks from `block` put on the free list; any other status: the header
// written back. status becomes the outcome's status word.
void freeRecord(StoreState& store, std::int32_t& status, std::int32_t block);

}  // namespace vurn
