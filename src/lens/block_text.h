#pragma once
// How the inspection tool shows a block: one line of the listing per block, and the block's
// text with its NUL separators made visible.
//
// A block line (columns count from 1):
//   columns  1-6   the block number, right-aligned
//   columns  9-14, 17-22, 25-30, 33-38, 41-46, 49-54   the six words, right-aligned
//   column  57 on  the text as shown (see the conversions below)
// A number that does not fit six columns shows as "******". The line ends at the first NUL the
// shown text still holds, and without trailing blanks:
//
//       7       9       5       0       2       0       0  Hansen|Jens|12
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/block_format.h"

namespace vurn {

// Middle dot: how the listing shows a control byte of a post's text.
constexpr char kMiddleDot = '\xB7';

// The number right-aligned in six columns, or six asterisks when it does not fit.
std::string sixColumns(std::int64_t number);
// The block line of block `number` with the given shown text (already converted).
std::string blockLine(std::int32_t number, const RecordBlock& block, std::string_view shownText);
// The same of the block's six words, into `line`, whose room is used again.
void blockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words, std::string_view shownText,
               std::string& line);
// What of the shown text a block line shows: up to its first NUL, without trailing blanks.
std::string_view blockLineText(std::string_view shownText);
// How many characters the block line of that text (as blockLineText gives it) has.
std::size_t blockLineLength(std::string_view lineText);

// The text of a post or free block as the listing shows it: before the first NUL pair a NUL
// becomes "|" and any other byte below 32 a middle dot; the pair and what follows stay, so the
// line ends at the pair. Without a pair the converted part is the text without trailing blanks
// less its last byte.
std::string postTextForListing(std::string_view text);
// What a post's block line shows of its text, blockLineText(postTextForListing(text)), made in
// `room` (used again: a listing converts 100,000 texts) without the part the line does not show.
std::string_view postLineText(std::string_view text, std::string& room);
// The text of a continuation block as the listing shows it: only when a NUL pair exists, the
// NULs before it become "|"; without a pair the text is shown as it is (its line ends at its
// first NUL).
std::string continuationTextForListing(std::string_view text);

// The text as the block view shows it: every NUL before the first NUL pair becomes "|", and the
// pair and everything after it become "||" and blanks. Without a pair every NUL becomes "|".
// Other bytes stay as they are. The length does not change.
//   "Hansen\0Jens\0\0xyz" -> "Hansen|Jens||   "
std::string pipedText(std::string_view text);
// The position of the first NUL pair, or npos.
std::size_t firstNulPair(std::string_view text);

// The block number of a listing line, read by the block-line layout: seven numbers in columns
// 1-6, 9-14, ..., 49-54, each blank or an integer (a word may also show as "******"). Nothing
// when the line is not a block line (a title, a marker, a connector). A blank number field
// reads as 0, so the one-blank line after a loop marker gives block 0.
std::optional<std::int32_t> blockNumberOfLine(std::string_view line);

}  // namespace vurn
