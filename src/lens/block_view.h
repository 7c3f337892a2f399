#pragma once
// One block as the block view shows and rewrites it: its six words and its text, with the text
// of the continuation chain joined on.
//
// Shown text: the block's 488 text bytes, then the 488 bytes of each block of its continuation
// chain (word 3 from block to block), cut at 2000 characters; NULs made visible by pipedText.
// A post with the values "Hansen" and "Jens" shows "Hansen|Jens||".
//
// Rewriting ("Repair the record") writes the six words as given and either the stored text
// unchanged or the first 488 characters of an edited text with every "|" made a NUL again. Only
// the block itself is written; its continuation blocks stay as they are.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/status.h"
#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn {

// How much of a record's text, the block's and its continuations' together, the view reads and shows.
constexpr std::size_t kShownTextLength = 2000;

struct ShownBlock {
    std::int32_t number = 0;
    RecordBlock block;   // the block as read
    std::string text;    // the shown text, without trailing blanks
};

// Reads block n and its continuation chain. The chain ends at 2000 characters, at a link <= 0,
// at a block it has read before, and at a block that cannot be read (what was read is shown).
// An error when block n itself cannot be read.
Status readShownBlock(BlockFile& file, std::int32_t n, ShownBlock& shown);

// True when writing an edited text back would change bytes of the stored text that the view
// does not show as they are: a "|" that stands in the stored text (it would become a NUL), or
// anything but blanks after the NUL pair (it would become blanks).
bool editedTextChangesUnseenBytes(std::string_view storedText);

// The 488 text bytes of an edited shown text: its first 488 characters, blank-filled, every
// "|" a NUL.
std::string storedTextOfEdit(std::string_view shownText);

struct BlockRewrite {
    std::int32_t number = 0;
    std::array<std::int32_t, kBlockWordCount> words{};
    std::optional<std::string> editedText;  // the shown text as edited; nothing: keep the stored text
};

// Reads the block (it must exist: a block past the end is never made here), puts in the words
// and the text, writes it and makes the write durable. Any failure comes back with the block
// number in its message, and then nothing or only the whole block was written.
Status rewriteBlock(BlockFile& file, const BlockRewrite& rewrite);

}  // namespace vurn
