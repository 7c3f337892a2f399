/*
 * Turns 512-byte blocks into RecordBlock values and back, and judges what a block or a text holds.
 * Both directions place the words by the same offsets and the text from byte 24. The free-block
 * tests work on decoded words and a view of the text, so a block in memory and its raw bytes get
 * the same answer.
 */
#include "store/block_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text.h"

namespace vurn {

void RecordBlock::setText(std::string_view value) {
    const std::size_t kept = std::min(value.size(), text.size());
    std::copy_n(value.begin(), kept, text.begin());
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), ' ');
}

// The words are little-endian in the file, as decodeWord reads them.
void encodeWord(std::int32_t value, unsigned char* at) {
    auto bits = static_cast<std::uint32_t>(value);
    if constexpr (std::endian::native != std::endian::little) bits = __builtin_bswap32(bits);
    std::memcpy(at, &bits, sizeof bits);
}

// The six words fill bytes 0 to 23 and the text bytes 24 to 511, so no byte of the uninitialised
// array is left unset.
BlockBytes encodeBlock(const RecordBlock& block) {
    BlockBytes bytes;
    for (int w = 1; w <= kBlockWordCount; ++w) encodeWord(block.words[static_cast<std::size_t>(w - 1)], bytes.data() + wordOffset(w));
    std::memcpy(bytes.data() + 4 * kBlockWordCount, block.text.data(), kBlockTextSize);
    return bytes;
}

RecordBlock decodeBlock(const unsigned char* bytes) {
    RecordBlock block;
    block.words = decodeWords(bytes);
    std::memcpy(block.text.data(), bytes + 4 * kBlockWordCount, kBlockTextSize);
    return block;
}

RecordBlock decodeBlock(const BlockBytes& bytes) { return decodeBlock(bytes.data()); }

RecordBlock makeFreeBlock(std::int32_t nextFree) {
    RecordBlock block;
    block.nextFree() = nextFree;
    block.setText(kFreeBlockMark);
    return block;
}

bool hasFreeBlockText(std::string_view text) {
    return startsWith(text, kFreeBlockMark) && isBlank(text.substr(kFreeBlockMark.size()));
}

bool hasFreeBlockWords(const std::array<std::int32_t, kBlockWordCount>& w) {
    // w[1] is left out because it holds the next free block.
    return w[0] == 0 && w[2] == 0 && w[3] == 0 && w[4] == 0 && w[5] == 0;
}

namespace {

bool freeShape(const std::array<std::int32_t, kBlockWordCount>& w, std::string_view text) {
    return hasFreeBlockWords(w) && hasFreeBlockText(text);
}

}  // namespace

bool hasFreeBlockShape(const RecordBlock& block) { return freeShape(block.words, block.textView()); }

bool hasFreeBlockShape(const unsigned char* block) {
    const std::string_view text(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
    return freeShape(decodeWords(block), text);
}

// The pieces are views into postText, which must outlive them. The blank test covers the whole
// rest, so a blank piece with non-blank text after it is kept. 1000 characters with a non-blank
// end give two pieces, 488 from index 488 and 24 from index 976; 488 or fewer give none.
std::vector<std::string_view> continuationPieces(std::string_view postText) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = kBlockTextSize; at < postText.size() && !isBlank(postText.substr(at)); at += kBlockTextSize) {
        pieces.push_back(postText.substr(at, kBlockTextSize));
    }
    return pieces;
}

int formatLevelOfHeadText(std::string_view headText) {
    if (headText.find("????") != std::string_view::npos) return 1;
    const std::size_t nul = headText.find(kNul);
    // Positions count from 1: index 19 is character position 20.
    return (nul != std::string_view::npos && nul >= 19) ? 3 : 2;
}

}  // namespace vurn
