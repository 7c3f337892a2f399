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

namespace vurn::whole_file_check {

namespace {

// What a block's text says about a PostText's end (TextEnd bits), and the number of values of
// a PostText that begins in this text and ends in it (-1 when its end lies further on), found
// in one pass from NUL to NUL: the values end at the first NUL that another follows.
struct TextScan {
    unsigned char ends = 0;
    std::int16_t values = -1;
};

TextScan scanText(std::string_view text) {
    TextScan scan;
    std::int16_t nuls = 0;
    for (std::size_t at = text.find(kNul); at != std::string_view::npos; at = text.find(kNul, at + 1)) {
        ++nuls;
        if (at + 1 < text.size() && text[at + 1] == kNul) {
            scan.ends = kHoldsEnd;
            scan.values = nuls;
            break;
        }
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
