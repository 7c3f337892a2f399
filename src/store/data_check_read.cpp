// The reading stage of the whole-file check: one pass over blocks 1..last, 2048 blocks (1 MiB)
// at a time, that fills the tables every later stage works on. For each block it keeps the six
// words, whether its text is a free block's ("???" and blanks) and whether its words are too,
// and what its text says about the end of a PostText: the values of a post end with two NULs in
// a row, so
//   text "Hansen\0Jens\0\0   ..."  holds the end (kHoldsEnd), after 2 values;
//   text "...Smed\0"               ends with a NUL (kEndsWithNul): the end may lie across it
//                                  and the next block, if that one starts with a NUL.
// Relies on: the block store's readRange for whole blocks; a read that fails stops the check.
// Changes no block.
#include "store/data_check_tables.h"

#include <bit>
#include <cstring>

namespace vurn::whole_file_check {

namespace {

// What a block's text says about a PostText's end (TextEnd bits), and the number of values of
// a PostText that begins in this text and ends in it (-1 when its end lies further on): the
// values end at the first NUL that another follows, and there are as many as NULs up to it.
struct TextScan {
    unsigned char ends = 0;
    std::int16_t values = -1;
};

// The NULs among 8 bytes of text: the high bit of each byte that is 0 is set, the first byte of
// the text in the lowest bits. (Each byte's low 7 bits plus 0x7F carry into its high bit unless
// they are 0; a byte whose own high bit is set is no NUL either.)
std::uint64_t nulBytes(const char* eight) {
    std::uint64_t x = 0;
    std::memcpy(&x, eight, sizeof x);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Eight bytes at a time: a post's values take a few dozen bytes, so the end is most often found
// in the first words of the text, without a call per value.
//   "Jens\0Smed\0\0   ": the first 8 bytes hold one NUL (byte 4), the next 8 a NUL at byte 9
//   that byte 10 follows: 2 values, the end held.
TextScan scanText(std::string_view text) {
    TextScan scan;
    const std::size_t whole = text.size() / 8 * 8;
    std::int16_t nuls = 0;
    bool lastWasNul = false;
    std::size_t at = 0;
    for (; at < whole; at += 8) {
        const std::uint64_t zero = nulBytes(text.data() + at);
        if (lastWasNul && (zero & 0x80) != 0) {  // the last byte before and the first byte here
            scan.ends = kHoldsEnd;
            scan.values = nuls;
            break;
        }
        const std::uint64_t pairs = zero & (zero >> 8);  // a NUL that the next byte's NUL follows
        if (pairs != 0) {
            const std::uint64_t first = pairs & (~pairs + 1);
            scan.ends = kHoldsEnd;
            scan.values = static_cast<std::int16_t>(nuls + std::popcount(zero & ((first << 1) - 1)));
            break;
        }
        nuls = static_cast<std::int16_t>(nuls + std::popcount(zero));
        lastWasNul = (zero >> 63) != 0;
    }
    for (; at < text.size() && scan.values < 0; ++at) {  // the bytes after the last 8
        if (text[at] != kNul) {
            lastWasNul = false;
            continue;
        }
        if (lastWasNul) {
            scan.ends = kHoldsEnd;
            scan.values = nuls;
            break;
        }
        ++nuls;
        lastWasNul = true;
    }
    if (text.front() == kNul) scan.ends |= kStartsWithNul;
    if (text.back() == kNul) scan.ends |= kEndsWithNul;
    return scan;
}

// Blocks read at a time by the pass over the file (1 MiB).
constexpr std::int32_t kBlocksPerRead = 2048;

}  // namespace

// Reads the words of blocks 1..last (and block 2's text, for the format level), in one pass.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText) {
    // Each entry is made once, in block order, as its block is read: the tables are never
    // filled twice.
    r.blocks.clear();
    r.blocks.reserve(static_cast<std::size_t>(r.last) + 1);
    r.blocks.emplace_back();
    std::vector<unsigned char> bytes;
    for (std::int32_t first = 1; first <= r.last; first += kBlocksPerRead) {
        const std::int32_t count = std::min(kBlocksPerRead, r.last - first + 1);
        Status s = blocks.readRange(first, count, bytes);
        if (!s.ok()) return s;
        for (std::int32_t k = 0; k < count; ++k) {
            const unsigned char* block = bytes.data() + static_cast<std::size_t>(k) * kBlockSize;
            const std::int32_t b = first + k;
            BlockEntry& entry = r.blocks.emplace_back();
            entry.words = decodeWords(block);
            const std::string_view text(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
            // The text is looked at once: it makes both the free text and the free shape.
            if (hasFreeBlockText(text)) entry.flags |= hasFreeBlockWords(entry.words) ? kFreeText | kFreeShaped : kFreeText;
            const TextScan scan = scanText(text);
            entry.textEnds = scan.ends;
            entry.valueCount = scan.values;
            if (mayBePost(r, b)) entry.flags |= kPostShaped;
            if (b == 2) partOneHeadText.assign(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
        }
    }
    return Status::okStatus();
}

}  // namespace vurn::whole_file_check
