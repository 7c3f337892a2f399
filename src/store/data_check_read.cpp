// The reading stage of the whole-file check: one pass over blocks 1..last, 2048 blocks (1 MiB)
// at a time, that fills the tables every later stage works on; the next piece is read on a
// second thread while one is taken in, so the pass takes little longer than the read alone. For each block it keeps the six
// words, whether its text is a free block's ("???" and blanks) and whether its words are too,
// and what its text says about the end of a PostText: the values of a post end with two NULs in
// a row, so
//   text "Hansen\0Jens\0\0   ..."  holds the end (kHoldsEnd), after 2 values;
//   text "...Smed\0"               ends with a NUL (kEndsWithNul): the end may lie across it
//                                  and the next block, if that one starts with a NUL.
// Once a piece is taken in, the check joins the runs of posts its blocks close
// (joinRunsOfPosts, data_check_runs.cpp) while the reading thread reads the piece after next.
// Relies on: the block store's readRange for whole blocks, called from the reading thread (no
// other use of the file meanwhile); a read that fails stops the check.
// Threads: the reading thread touches only the file, its two buffers and the counts under the
// mutex; the tables (and a buffer the reader hands over until it is released) are the check's
// thread's alone.
// Changes no block.
#include "store/data_check_tables.h"

#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>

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

// The number of NULs a nulBytes() mask holds: its bytes, each 1 or 0 once shifted down, summed
// by one multiplication into the top byte (a popcount, without asking for a machine that has
// the instruction).
int nulCount(std::uint64_t nuls) { return static_cast<int>(((nuls >> 7) * 0x0101010101010101ULL) >> 56); }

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
            scan.values = static_cast<std::int16_t>(nuls + nulCount(zero & ((first << 1) - 1)));
            break;
        }
        nuls = static_cast<std::int16_t>(nuls + nulCount(zero));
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

// The pieces of the file (kBlocksPerRead blocks each, from block 1 to last) read on a thread of
// their own, one piece ahead of the check: while the check takes piece k into its tables, piece
// k+1 is read into the other of two buffers. The pieces are read in the order and the sizes one
// thread reads them, and none after a read that failed; until the reader is gone its thread
// alone uses the file.
//   piece 0 read | piece 1 read        | piece 2 read        | ...
//                | piece 0 into tables | piece 1 into tables | ...
class PieceReader {
public:
    PieceReader(const BlockStore& blocks, std::int32_t last)
        : blocks_(blocks), last_(last), thread_([this](std::stop_token stop) { readAll(stop); }) {}

    // Waits for piece k; its bytes stay in `bytes` until release(k).
    Status wait(std::int32_t k, const std::vector<unsigned char>*& bytes) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return read_ > k; });
        bytes = &buffers_[static_cast<std::size_t>(k % 2)];
        return statuses_[static_cast<std::size_t>(k % 2)];
    }
    // The check is done with piece k: its buffer may take piece k+2.
    void release(std::int32_t k) {
        {
            std::lock_guard lock(mutex_);
            released_ = k + 1;
        }
        changed_.notify_all();
    }

private:
    void readAll(std::stop_token stop) {
        for (std::int32_t k = 0, first = 1; first <= last_; ++k, first += kBlocksPerRead) {
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [&] { return k - released_ < 2; })) return;
            }
            const std::int32_t count = std::min(kBlocksPerRead, last_ - first + 1);
            const auto slot = static_cast<std::size_t>(k % 2);
            Status s = blocks_.readRange(first, count, buffers_[slot]);
            const bool failed = !s.ok();
            {
                std::lock_guard lock(mutex_);
                statuses_[slot] = std::move(s);
                read_ = k + 1;
            }
            changed_.notify_all();
            if (failed) return;
        }
    }

    const BlockStore& blocks_;
    std::int32_t last_;
    std::array<std::vector<unsigned char>, 2> buffers_;
    std::array<Status, 2> statuses_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::int32_t read_ = 0;      // pieces read (the last of them may have failed)
    std::int32_t released_ = 0;  // pieces the check is done with
    std::jthread thread_;        // last: stopped and joined before the rest goes
};

}  // namespace

// Reads the words of blocks 1..last (and block 2's text, for the format level), in one pass.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText) {
    // Each entry is made once, in block order, as its block is read: the tables are never
    // filled twice.
    r.blocks.clear();
    r.blocks.reserve(static_cast<std::size_t>(r.last) + 1);
    r.blocks.emplace_back();
    PieceReader reader(blocks, r.last);
    for (std::int32_t piece = 0, first = 1; first <= r.last; ++piece, first += kBlocksPerRead) {
        const std::int32_t count = std::min(kBlocksPerRead, r.last - first + 1);
        const std::vector<unsigned char>* bytes = nullptr;
        Status s = reader.wait(piece, bytes);
        if (!s.ok()) return s;
        for (std::int32_t k = 0; k < count; ++k) {
            const unsigned char* block = bytes->data() + static_cast<std::size_t>(k) * kBlockSize;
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
        reader.release(piece);
        joinRunsOfPosts(r, first, first + count);
    }
    return Status::okStatus();
}

}  // namespace vurn::whole_file_check
