#pragma once
// DATACHECK: the whole-file check and repair of a database file.
//
// The check reads the six words of every block of the file into tables, decides every repair
// there, and only then writes: first a backup copy of the file as it was (BACKUP), then the
// repairs, through the store's block access; when the copy cannot be made, nothing is repaired
// and the file is left as it is (the warning says so). What it found goes to the program's log
// file, the user sees warnings and a one-line verdict in the start page's status text:
//   "Databasen 12345678 er godkendt"     nothing needed repairing
//   "Databasen 12345678 er repareret"    words of blocks were rewritten
//   "Databasen 12345678 indeholder fejl, der ikke kunne repareres"   a rewrite failed
//
// What it repairs, part by part along each chain of posts:
//   - a link that names no post of the part (outside the file, a part head, a free block, a
//     post whose own words name another part, or a post met before: a loop) ends the chain
//     there; so does a next or a head's link that is 0 or negative before the part's last post.
//     The first post of another part (its prev is that part's end marker, and that part's head
//     names it) is never taken in from a head;
//   - a next or a head's link that names a post whose prev does not name it back, while the
//     posts it skipped still confirm each other (the first of them names the link's holder in
//     prev, and their links lead to the post it names), goes back to the first of them; after a
//     head, so does the one post of the part whose prev is its end marker. Every untouched
//     record stays at its place in its part;
//   - a chain that ends early is rejoined: the post that no chain reached and whose prev names
//     the chain's last post (or the part's end marker, or the block the broken link named)
//     follows it, and so on to the part's real end. Most of a post's own words say which part
//     it belongs to (the end markers and head links of its run of posts whose next and prev
//     confirm each other, the runs its links tie it to, its cross references, on even votes
//     the number of values in its text), so a damaged link never moves one part's records
//     into another;
//   - a link into a continuation block that its post's chain reaches names no post;
//   - a record that no chain reaches and no prev rejoins is never overwritten: one that names
//     two neighbours of a chain goes back between them (an insert whose link never reached the
//     disk), any other at the end of the part its words name; one that names no part is kept
//     where it lies and listed. Each of these is said in a warning that names the part;
//   - a continuation chain that leaves the file, meets a block that is another post's
//     continuation or comes back to itself ends at the last good block; the continuation
//     blocks the damaged link cut off, which still name their post, go back into its chain in
//     the order their own links give while its text lacks its end ("tekst sat sammen igen");
//     only what cannot come back is cut ("overskydende tekst slettet"). A continuation block
//     that names its post keeps its text whatever else is wrong; one whose owner word was
//     damaged too goes back before the block of a chain its own link names, or after the last
//     block of a text that lacks its end when it lies right after it in the file, whatever its
//     owner word names: a block is freed only when no chain can take it, and when a text then
//     lacks its end, the record that lost text and the block's text go to the log and a warning
//     says so. A continuation block a damaged next names is no post;
//   - a free list that names a block in use, or anything but a free block, is rebuilt; blocks
//     that nothing names and that hold no record become free blocks, in rising order; last
//     drops to the highest block in use;
//   - prev links, seq-#s, the part heads' link, lk_last and n_seq follow the chains; words 3, 5
//     and 6 of the header and the part heads become 0;
//   - cross references: a child keeps the parent its own link names when that is a post of the
//     parent part, unless the link lies among the children of another parent: a child whose
//     link is 0, names no post of the parent part, or names a parent that does not name it as
//     its first, between two children of one parent, gets that parent back (logged), and the
//     run goes on over it; any other child whose link names no post of the parent part keeps its
//     values and loses the link (logged); a parent's first-child link and count follow a run of
//     its children; no continuation block is given a cross reference;
//   - a format-level-1 file loses the leading computed values of its posts (level 2), on a new
//     version of the file that replaces it in one rename.
// A repair never removes a post that can be read: what it cannot place it keeps.
#include <string>

#include "core/form_definition.h"
#include "core/status.h"
#include "store/block_io.h"
#include "store/store_state.h"

namespace vurn {

// Reads every block of the file (blocks.last() of them) and decides every repair the check
// would make, writing nothing. whole: nothing needs repairing, and the parts' posts are
// counted in postCounts (index p-1 for part p).
Status analyseWholeFile(const BlockStore& blocks, const FormDefinition& form, bool projectBase, bool& whole,
                        std::vector<std::int32_t>& postCounts);

// DATACHECK on the given store: checks and repairs the database `name` (a transcription
// number, or the project base's name) and leaves it closed. False when the file could not be
// opened or read, or a lost block or the header could not be rewritten; true otherwise (the
// warnings and the verdict say what happened). A file another program holds for writing is not
// checked: the status text says so, and the result is true.
bool dataCheck(StoreState& store, const std::string& name);

}  // namespace vurn
