#pragma once
// The listing of a database file: one line per block, in the order the file's own links lead
// through it. First the header block; then each part's head and the chain of its posts (word 1),
// each post followed by its continuation blocks (word 3); last the free list (word 2).
//
//   ...... Header record ......
//    rec-#  nParts    free lk_data    last    0000    0000  text
//        1       2       0       0       3       0       0  12345678G01 -   G02 -   ---
//   ...... Part# 1 record ......
//    rec-#    link  lk_last lk_data  n_seq    0000    0000  text
//        2       0       0       0       0       0       0  G01 - Navn|Alder
//         no data ...
//   ...
//   ...... Free list ......
//         empty ...
//
// The listing only reads. It survives any damage: every walk ends at a block it has listed
// before ("      ...... looping ......" and a line of one blank), at a link into the header or a
// part head (the same marker), at a block it cannot read, and after at most as many blocks as
// the file holds. The link tables are sized by the file's own length, never by a number read
// from it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "lens/text_lines.h"
#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn {

// Told once per listed block (and by the base repair once per block it rewrites).
class BlockProgress {
public:
    virtual ~BlockProgress() = default;
    // counter blocks done of about `last` (last as the header says; may be 0 or wrong).
    virtual void blockDone(std::int64_t counter, std::int64_t last) = 0;
};

// What a listing leaves for the block view, the chain dump and the print.
struct DatabaseListing {
    TextLines lines;                    // cp1252, without trailing blanks
    RecordBlock header;                 // block 1 as read
    std::int32_t blocksInFile = 0;      // whole blocks the file holds
    bool damagedHeader = false;         // word 6 of the header is not 0: only the header listed
};

// The link tables of a listing, indexed by block number 1..blocksInFile: word 1 and word 2 of
// every block listed (as its last line shows them, where a block is listed twice), 0 for every
// block not listed. They are read from the block lines when a chain is dumped, not kept with
// every listing: 8 bytes for each block of the file.
struct LinkTables {
    LinkTables() = default;
    explicit LinkTables(const DatabaseListing& listing);

    std::int32_t blocksInFile = 0;
    std::vector<std::int32_t> nextLinks;
    std::vector<std::int32_t> previousLinks;

    // The table entries of block b; 0 outside 1..blocksInFile.
    std::int32_t nextLink(std::int32_t b) const;
    std::int32_t previousLink(std::int32_t b) const;
    bool inTables(std::int32_t b) const { return b >= 1 && b <= blocksInFile; }
};

// The marker lines of the listing.
inline constexpr const char* kLoopingLine = "      ...... looping ......";
inline constexpr const char* kOmittedLine = "      ... data omitted ...";

// Lists the file. firstHundredOnly: a walk ends at the first block number above 100. A file
// shorter than one block is not listed: the result is an error saying so, and `listing` is
// left as it was.
Status listDatabase(BlockFile& file, bool firstHundredOnly, BlockProgress* progress, DatabaseListing& listing);

}  // namespace vurn
