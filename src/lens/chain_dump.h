#pragma once
// "Dump the chain": the chain of posts that holds the shown block, as a CSV file beside the
// database file. The chain is found in the link tables of the last listing: forward to its last
// block, back to its first post, and from there to the part head (a first post's word 2 holds
// minus its head's block number). The file then gets one line from the head and one per post:
//
//   12345678.vdb, part head "ABC - Løbe nr|Navn|Alder" and two posts  ->  12345678_vdb_ABC.csv
//     ;Navn;Alder;
//     ;Jens;12;;
//     ;Ane;9;;
//
// Each line is ";" and the block's text with its separators (the NULs, and the "|" between the
// head's headings) made ";"; a post line ends ";;". The head's line names the columns the posts'
// values fill (see chainDumpHeading), so heading and rows stay in step. A value that holds ";",
// a quote or a line break is quoted ("a;b" -> "\"a;b\""), so no value splits its column or its
// line. Lines end in CR LF.
//
// The file name: the database's name, "_", its extension, "_", the first three characters of
// the head's text (its part id), ".csv". Only letters, digits and "-" of the id are kept;
// anything else (a "/", a ".", a NUL, a control byte) becomes "_", so the name never leaves
// the database's folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/status.h"
#include "lens/database_listing.h"
#include "store/block_file.h"

namespace vurn {

// The path of the dump of a chain whose first block's text begins with `headText`.
std::string chainDumpPath(const std::string& databasePath, std::string_view headText);

// The CSV line of a block's text (with its continuation text joined on).
std::string chainDumpLine(std::string_view chainText);
// How many values a post's text holds (those before its "||" end mark).
std::size_t postValueCount(std::string_view postText);
// The heading line of a part head over posts that hold postValues values each (at most): a post
// does not hold the part's leading computed fields (its running number, its links to another
// part), which the head names, so the line names the last postValues headings and the rows
// below it line up: head "P01 - Løbe nr|Husstand|Nr i husstand|Kalenderår|Navn" over posts of
// two values gives ";Kalenderår;Navn;", over posts of five ";P01 - Løbe nr;Husstand;...". With
// no post to count (0), the line is the head's chainDumpLine.
std::string chainDumpHeading(std::string_view headText, std::size_t postValues);

// The block the dump starts from: the head of the chain that holds the shown block, as the
// tables of the last listing link it. The walk starts at the shown block's Next, or at the shown
// block itself when its Next names no block of the tables (the last post of a part). 0 when
// neither lies in the tables. Every walk is bounded: it stops at a block it met before and at a
// link outside the tables.
std::int32_t chainStart(const LinkTables& tables, std::int32_t shownNext, std::int32_t shownBlock);

// Dumps that chain and gives the path of the file written. The database is opened for reading
// only; the CSV file is written whole or not at all (an existing dump stays as it was when the
// new one cannot be written). The lines are written as they are made, so a chain of any length
// costs the memory of its block numbers, besides the link tables read from the listing's lines
// (8 bytes a block of the file). NotFound when there is no chain to dump: also when the dump would
// start at a free block, and then no file is written.
Status dumpChain(BlockFileSystem& files, const std::string& databasePath, const DatabaseListing& listing,
                 std::int32_t shownNext, std::int32_t shownBlock, std::string& csvPath);

}  // namespace vurn
