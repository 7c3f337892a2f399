#pragma once
// Writing posts: WRITERECORD appends, inserts or overwrites a post of the current group's part
// with the current values; WRITE_DATA chooses by the edit-mode letter; DELETE_DATA and
// DELETE_RECORD unlink and free posts; FREE_RECORD puts a chain of blocks on the free list.
//
//   WRITERECORD(status, 0)      append
//   WRITERECORD(status, -X)     insert before the post in block X
//   WRITERECORD(status, X)      write over the post in block X (the group's current post)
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

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// WRITERECORD for group g: packs the current values (refused when the packed text would pass
// 5000 characters) and appends (n = 0), inserts before post -n (n < 0) or writes over post n
// (n > 0). An n that names a part head or an end marker (|n| <= nParts+1) appends. A broken
// end of the list met on the way is repaired, with a notice.
Status writeRecord(StoreState& store, int group, std::int32_t n, Notices& notices);

// DELETE_RECORD: unlinks post `post` from the part of group g, frees its blocks, renumbers
// the posts after it and, for a child post, the parent's run of children.
Status deleteRecord(StoreState& store, std::int32_t post, int group, Notices& notices);

// The deletion of DELETE_DATA once the post is found: the post's children first (for a parent
// group), then the post. Stops, keeping the parent, when a child cannot be deleted.
Status deletePostAndChildren(StoreState& store, int group, std::int32_t post, Notices& notices);

void WRITERECORD(std::int32_t& status, std::int32_t n);
// WRITERECORD's append, for a database being built under a passing name, which no other program
// knows of yet: without WRITERECORD's look, before each record, at whether the path still names
// the open file (a system call or two per record); CLOSE_BASE looks once, when the file is done.
void appendToDatabaseBeingBuilt(std::int32_t& status);
void WRITE_DATA(std::int32_t& status, std::int32_t unused, const std::string& mode);
bool DELETE_DATA(std::int32_t seq);
bool DELETE_RECORD(std::int32_t post, std::int32_t group);
void FREE_RECORD(std::int32_t& status, std::int32_t block);

}  // namespace vurn
