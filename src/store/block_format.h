#pragma once
// The database file: 512-byte blocks, byte for byte. The entry program and the inspection tool
// read and write the same files, so this layout never changes.
//
// File and blocks
//   A database file is a plain sequence of 512-byte blocks with no file header of its own.
//   Block n (n = 1, 2, ...) occupies bytes (n-1)*512 .. n*512-1 and is always read and written
//   whole. The file never shrinks; blocks in use run from 1 to the header's `last`.
//
// Every block (RecordBlock)
//   offset  size  content
//        0     4  word 1      signed 32-bit, little-endian
//        4     4  word 2      "
//        8     4  word 3      "
//       12     4  word 4      "
//       16     4  word 5      "
//       20     4  word 6      "
//       24   488  text        cp1252 bytes, blank-padded; NUL (0) may stand as a separator
//
// What the words mean, by block kind
//   kind              w1           w2          w3              w4     w5    w6    text
//   header (1)        nParts       free        0               last   0     0     header text
//   part head (p+1)   link         lk_last     0               n_seq  0     0     part head text
//   post              next         prev        lk_data         seq-#  lk_x  nr_x  PostText 1..488
//   continuation      owning post  0           next contin.    0      0     0     next 488 chars
//   free              0            next free   0               0      0     0     "???" + blanks
//
//   - nParts: number of parts (1..50; the project base has 2). free: first block of the free
//     list, 0 when empty (a negative value reads as 0). last: highest block in use; a new file
//     has last = nParts+1.
//   - link / lk_last: first and last post of part p; a value <= nParts+1 means "no posts"
//     (0 in a new part, -(p+1) after its only post was deleted). n_seq: number of posts (may be
//     too high after deletions until the next append).
//   - next / prev: neighbours in the part's list; the last post's next and the first post's prev
//     hold -(p+1). seq-#: the post's 1-based position. lk_data: first continuation block, 0 none.
//   - lk_x / nr_x: in a child part the parent post and the position among its children; in a
//     parent part the first child (0 none) and the number of children; 0 / 0 elsewhere.
//   - Continuation k of a post holds PostText characters 489+488(k-1) .. 976+488(k-1); they are
//     written only while the rest of the text is not all blank: at most 10, 11 blocks a post.
//   - Free list: last in, first out, through w2; 0 ends it.
//
// Worked example: a new file for three data groups is 4 blocks; block 1 reads
//   03 00 00 00  00 00 00 00  00 00 00 00  04 00 00 00  00 00 00 00  00 00 00 00  <header text>
// and a post in block 7, second of part 1, next post in block 9, no continuation:
//   09 00 00 00  05 00 00 00  00 00 00 00  02 00 00 00  00 00 00 00  00 00 00 00  <PostText>
// (prev 5 is the first post; a last post would hold FE FF FF FF = -2 as next).
//
// PostText (at most 5000 characters): for each stored field its value without trailing blanks
// (an empty value as one blank) and one NUL; after the last value one more NUL; blanks to the
// end. Format level 1 stores every field; levels 2 and 3 leave out the first c fields, c being
// how many of fields 1..3 have a keyword that begins "Auto" or "X".
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

constexpr int kBlockSize = 512;
constexpr int kBlockTextSize = 488;
constexpr int kBlockWordCount = 6;
constexpr int kPostTextSize = 5000;
constexpr int kMaxContinuationBlocks = 10;
constexpr int kMaxParts = 50;
constexpr char kNul = '\0';
// The text of a free block begins with this mark; blanks follow it.
constexpr std::string_view kFreeBlockMark = "???";

using BlockBytes = std::array<unsigned char, kBlockSize>;

// One block in memory. The words are named by block kind; several names share a word, as the
// table above shows (next, link, nParts and owner are all word 1).
struct RecordBlock {
    std::array<std::int32_t, kBlockWordCount> words{};
    std::array<char, kBlockTextSize> text;

    RecordBlock() { text.fill(' '); }

    std::int32_t& word(int n) { return words.at(static_cast<std::size_t>(n - 1)); }
    std::int32_t word(int n) const { return words.at(static_cast<std::size_t>(n - 1)); }

    // header
    std::int32_t& nParts() { return words[0]; }
    std::int32_t nParts() const { return words[0]; }
    std::int32_t& free() { return words[1]; }
    std::int32_t free() const { return words[1]; }
    std::int32_t& last() { return words[3]; }
    std::int32_t last() const { return words[3]; }
    // part head
    std::int32_t& link() { return words[0]; }
    std::int32_t link() const { return words[0]; }
    std::int32_t& lkLast() { return words[1]; }
    std::int32_t lkLast() const { return words[1]; }
    std::int32_t& nSeq() { return words[3]; }
    std::int32_t nSeq() const { return words[3]; }
    // post
    std::int32_t& next() { return words[0]; }
    std::int32_t next() const { return words[0]; }
    std::int32_t& prev() { return words[1]; }
    std::int32_t prev() const { return words[1]; }
    std::int32_t& lkData() { return words[2]; }
    std::int32_t lkData() const { return words[2]; }
    std::int32_t& seq() { return words[3]; }
    std::int32_t seq() const { return words[3]; }
    std::int32_t& lkX() { return words[4]; }
    std::int32_t lkX() const { return words[4]; }
    std::int32_t& nrX() { return words[5]; }
    std::int32_t nrX() const { return words[5]; }
    // continuation
    std::int32_t& owner() { return words[0]; }
    std::int32_t owner() const { return words[0]; }
    std::int32_t& nextContinuation() { return words[2]; }
    std::int32_t nextContinuation() const { return words[2]; }
    // free
    std::int32_t& nextFree() { return words[1]; }
    std::int32_t nextFree() const { return words[1]; }

    std::string_view textView() const { return {text.data(), text.size()}; }
    // The text cut or blank-padded to 488 characters.
    void setText(std::string_view value);
};

BlockBytes encodeBlock(const RecordBlock& block);
// Where word n (1..6) starts in a block's bytes: a post's seq-# is at wordOffset(4) = 12.
constexpr std::size_t wordOffset(int n) { return static_cast<std::size_t>(4 * (n - 1)); }
// Puts one word, little-endian, at `at` (4 bytes): encodeWord(t, block + wordOffset(4)).
void encodeWord(std::int32_t value, unsigned char* at);
// The word that starts at `at`: decodeWord(block + wordOffset(4)) is a post's seq-#. The words
// are little-endian in the file: on a little-endian machine a word is its 4 bytes as they stand,
// and is moved whole. Inline, as the check decodes the words of every block of a file.
inline std::int32_t decodeWord(const unsigned char* at) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, at, sizeof bits);
    if constexpr (std::endian::native != std::endian::little) bits = __builtin_bswap32(bits);
    return static_cast<std::int32_t>(bits);
}
RecordBlock decodeBlock(const BlockBytes& bytes);
// The block that starts at `bytes` (512 bytes), as in a run of blocks read in one call.
RecordBlock decodeBlock(const unsigned char* bytes);
// The six words of the block that starts at `block` (512 bytes).
inline std::array<std::int32_t, kBlockWordCount> decodeWords(const unsigned char* block) {
    std::array<std::int32_t, kBlockWordCount> words{};
    for (int w = 1; w <= kBlockWordCount; ++w) words[static_cast<std::size_t>(w - 1)] = decodeWord(block + wordOffset(w));
    return words;
}

// A free block that continues the free list with nextFree.
RecordBlock makeFreeBlock(std::int32_t nextFree);
// True when the text is a free block's: "???" and blanks.
bool hasFreeBlockText(std::string_view text);
// True when a block's words are a free block's: all 0 but word 2 (the next free block).
bool hasFreeBlockWords(const std::array<std::int32_t, kBlockWordCount>& words);
// True when the block looks like a free block: all words 0 but word 2, text "???" and blanks.
bool hasFreeBlockShape(const RecordBlock& block);
// The same for the block that starts at `block` (512 bytes).
bool hasFreeBlockShape(const unsigned char* block);

// The continuation pieces of a PostText: 488 characters each from character 489 on, as long as
// the rest of the text is not all blank.
std::vector<std::string_view> continuationPieces(std::string_view postText);

// The format level of a file from the text of part 1's head: 1 when it holds "????", else 3
// when its first NUL lies at character position 20 or later, else 2 (also without any NUL).
int formatLevelOfHeadText(std::string_view headText);

}  // namespace vurn
