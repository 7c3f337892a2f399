// The reading stage of the whole-file check: one pass over blocks 1..last that fills the tables
// every later stage works on. For each block it keeps the six words, whether its text is a free
// block's ("???" and blanks) and whether its words are too, and what its text says about the
// end of a PostText: the values of a post end with two NULs in a row, so
//   text "Hansen\0Jens\0\0   ..."  holds the end (kHoldsEnd), after 2 values;
//   text "...Smed\0"               ends with a NUL (kEndsWithNul): the end may lie across it
//                                  and the next block, if that one starts with a NUL.
// The file is read in pieces of 2048 blocks (1 MiB); each piece's blocks are taken in, straight
// into their places in the table, and the runs of posts the piece closes are joined
// (joinRunsOfPosts, data_check_runs.cpp). A file of up to kPiecesReadByTheCheck pieces (nearly
// every file; the caller gives the bound) is read so by the check's own thread. A larger one is
// read by a few reading threads side by side, each taking the blocks of its piece in as soon as
// it has read them, while the check's thread joins the runs of the pieces handed over: copying
// from the system's cache on several cores, with the joins going on at once. A file whose reads may not be made from
// several threads at once (BlockFile::allowsParallelReads) is then read by one reading thread,
// its pieces in order.
// Relies on: the block store's readRange for whole blocks, called from the reading threads, or
// from the check's thread when it reads the file itself (no other use of the file meanwhile); a
// read that fails stops the check, and so does a system that gives no thread to read with.
// Threads (a file past the pieces the check reads itself): a reading thread touches only the
// file, its buffer, the entries of the piece it took (and block 2's text, in piece 0), handed over
// under PiecesAhead's mutex; the check's thread asks for no entry of a piece before it is
// handed over (the runs are joined only with blocks read before), and the rest of the tables
// are its alone.
// Changes no block.
#include "store/data_check_tables.h"
#include "store/pieces_ahead.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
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

// What the reading finds in one block, b of a file of nParts parts and `last` blocks: its
// entry as every later stage starts from it.
BlockEntry takeIn(const unsigned char* block, std::int32_t b, std::int32_t nParts, std::int32_t last) {
    BlockEntry entry;
    entry.words = decodeWords(block);
    const std::string_view text(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
    // The text is looked at once: it makes both the free text and the free shape. Its first
    // byte settles it for nearly every block, without a call.
    if (text.front() == kFreeBlockMark.front() && hasFreeBlockText(text)) entry.flags |= hasFreeBlockWords(entry.words) ? kFreeText | kFreeShaped : kFreeText;
    const TextScan scan = scanText(text);
    entry.textEnds = scan.ends;
    entry.valueCount = scan.values;
    if (b > nParts + 1 && b <= last && hasPostShape(entry)) entry.flags |= kPostShaped;
    return entry;
}

// Blocks a reading thread takes in and hands over at a time (1 MiB).
constexpr std::int32_t kBlocksPerPiece = 2048;

// Blocks read in one call (120 KiB), into a buffer each reader keeps from piece to piece: fresh
// memory costs a trap into the system at the first touch of each 4 KiB page, so a reader's
// buffer of a whole piece cost 256 traps before its first block was taken in, more than
// reading the megabyte itself; a buffer of an eighth of it costs 30, and the calls stay few. It
// stays below the size from which the heap maps a block on its own (128 KiB): such a block is
// mapped afresh and unmapped again at each check, and the unmapping alone took milliseconds
// on a busy virtual machine.
constexpr std::int32_t kBlocksPerRead = 240;

// The pieces of a file of `last` blocks.
std::int32_t piecesOf(std::int32_t last) { return last < 1 ? 0 : (last - 1) / kBlocksPerPiece + 1; }

// The reading threads for a file of `pieces` pieces: three, or two on a machine of fewer cores
// (more gain little, as the copying of several cores meets the memory's own pace); never more
// than the pieces, and one for a file that must be read one call at a time.
unsigned readingThreads(bool parallel, std::int32_t pieces) {
    const unsigned wanted = parallel ? std::clamp(std::thread::hardware_concurrency(), 2U, 3U) : 1U;
    return std::clamp(static_cast<unsigned>(std::max(pieces, 0)), 1U, wanted);
}

// Piece k of the file (kBlocksPerPiece blocks from block k * kBlocksPerPiece + 1, up to last)
// read and taken in (on a reading thread, or the check's own): the entry of each block b, in
// block order, handed to keep(b, entry), which writes it straight into its place in the table,
// and block 2's text, in piece 0. A thread's failure is its piece's: memory that runs out while
// a piece is read stops the check with a message, as a failed read does, and ends no program.
template <class KeepEntry>
Status readPiece(const BlockStore& blocks, std::int32_t k, std::int32_t last, std::vector<unsigned char>& bytes,
                 KeepEntry keep, std::string& partOneHeadText) {
    const std::int32_t first = k * kBlocksPerPiece + 1;
    const std::int32_t count = std::min(kBlocksPerPiece, last - first + 1);
    try {
        for (std::int32_t done = 0; done < count;) {
            const std::int32_t n = std::min(kBlocksPerRead, count - done);
            Status s = blocks.readRange(first + done, n, bytes);
            if (!s.ok()) return s;
            for (std::int32_t i = 0; i < n; ++i) {
                const unsigned char* block = bytes.data() + static_cast<std::size_t>(i) * kBlockSize;
                const std::int32_t b = first + done + i;
                keep(b, takeIn(block, b, blocks.nParts(), last));
                if (b == 2) partOneHeadText.assign(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
            }
            done += n;
        }
        return Status::okStatus();
    } catch (const std::bad_alloc&) {
        return Status::ioError(ENOMEM, "no memory to read blocks " + std::to_string(first) + " on");
    }
}

// What a reading thread hands over for a piece: nothing but that it is done, as its entries
// are in the table already.
struct PieceTakenIn {};

}  // namespace

// Reads the words of blocks 1..last (and block 2's text, for the format level), in one pass.
// Each entry is made once, in its place in the table, and never copied: the check's thread
// appends each entry it reads to the table, whose room is taken for the whole file first, so
// each entry is written once and not first filled with defaults; for reading threads it fills
// the table for the whole file first, and each thread writes only the entries of the piece it
// took. Block 2's text is written by whoever reads piece 0, before that
// piece is handed over.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText,
                  std::int32_t piecesReadByTheCheck) {
    const std::int32_t last = r.last;
    const std::int32_t pieces = piecesOf(last);
    r.blocks.clear();
    r.blocks.reserve(static_cast<std::size_t>(last) + 1);
    r.blocks.emplace_back();
    std::optional<PiecesAhead<PieceTakenIn>> reader;
    if (pieces > piecesReadByTheCheck) {
        r.blocks.resize(static_cast<std::size_t>(last) + 1);
        BlockEntry* const table = r.blocks.data();
        reader.emplace(pieces, readingThreads(blocks.allowsParallelReads(), pieces),
                       [&blocks, last, table, &partOneHeadText](std::int32_t k, std::vector<unsigned char>& bytes, PieceTakenIn&) {
                           const auto intoTable = [table](std::int32_t b, const BlockEntry& entry) { table[b] = entry; };
                           return readPiece(blocks, k, last, bytes, intoTable, partOneHeadText);
                       });
    }
    std::vector<unsigned char> bytes;
    for (std::int32_t piece = 0; piece < pieces; ++piece) {
        const std::int32_t first = piece * kBlocksPerPiece + 1;
        const std::int32_t end = std::min(first + kBlocksPerPiece, last + 1);
        Status s;
        if (reader) {
            const PieceTakenIn* taken = nullptr;
            s = reader->wait(piece, taken);
            reader->release(piece);
        } else {
            const auto appended = [&r](std::int32_t, const BlockEntry& entry) { r.blocks.push_back(entry); };
            s = readPiece(blocks, piece, last, bytes, appended, partOneHeadText);
        }
        if (!s.ok()) return s;
        joinRunsOfPosts(r, first, end);
    }
    return Status::okStatus();
}

}  // namespace vurn::whole_file_check
