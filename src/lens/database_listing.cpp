#include "lens/database_listing.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "lens/block_text.h"
#include "store/read_ahead.h"

namespace vurn {
namespace {

constexpr std::int32_t kFirstHundred = 100;
constexpr std::size_t kTextOffset = wordOffset(kBlockWordCount + 1);  // a block's text follows its six words
// A block line's numbers and leading length (about 10 bytes) and a post's text of a few fields,
// with room to spare: room reserved and never written takes no memory.
constexpr std::size_t kExpectedLineLength = 64;

// The bounds the listing's reads keep to: every block of the file, as its length gives them.
// The file is the only judge: a number read from it (its header's last) is never trusted to be
// in range.
RecordBlock boundsOfFile(std::int32_t blocksInFile) {
    RecordBlock bounds;
    bounds.last() = blocksInFile;
    return bounds;
}

// A block as the walk reads it: its words, and its text where the run read ahead holds it
// (valid until the next read), so that the 512 bytes of a block are never copied.
struct ReadBlock {
    std::array<std::int32_t, kBlockWordCount> words{};
    std::string_view text;
};

class Lister {
public:
    Lister(BlockFile& file, bool firstHundredOnly, BlockProgress* progress, DatabaseListing& listing)
        : firstHundredOnly_(firstHundredOnly),
          progress_(progress),
          out_(listing),
          bounds_(boundsOfFile(listing.blocksInFile)),
          blocks_(file, bounds_) {}

    void listParts() {
        const RecordBlock& header = out_.header;
        // Part heads are blocks 2..nParts+1; a damaged count cannot reach past the file.
        const std::int64_t partsInFile = std::clamp<std::int64_t>(header.nParts(), 0, out_.blocksInFile - 1);
        for (std::int32_t p = 1; p <= partsInFile; ++p) {
            readFailed_ = false;
            add("...... Part#" + std::string(p < 10 ? " " : "") + decimal(p) + " record ......");
            add(" rec-#    link  lk_last lk_data  n_seq    0000    0000  text");
            ReadBlock head;
            if (!read(p + 1, head)) continue;
            addBlock(p + 1, head, postTextForListing(head.text));
            const std::int32_t link = head.words[0];
            if (link <= 0) {
                add("      no data ...");
                continue;
            }
            add("       _____/");
            add("      /   next    prev lk_data   seq-#    lk_x    nr_x  text area");
            walk(link, /*freeList=*/false);
        }
        readFailed_ = false;
        add("...... Free list ......");
        if (header.free() <= 0) {
            add("      empty ...");
            return;
        }
        add(" rec-#    next    prev lk_data   seq-#    lk_x    nr_x  text area");
        walk(header.free(), /*freeList=*/true);
    }

private:
    void add(std::string_view line) { out_.lines.push_back(line); }

    // Block b, read where it lies in the run; false when it cannot be read.
    bool read(std::int32_t b, ReadBlock& block) {
        unsigned char* bytes = nullptr;
        if (b < 1 || b > out_.blocksInFile || !blocks_.hold(b, bytes).ok()) return false;
        block.words = decodeWords(bytes);
        block.text = std::string_view(reinterpret_cast<const char*>(bytes) + kTextOffset, kBlockTextSize);
        return true;
    }

    void addBlock(std::int32_t b, const ReadBlock& block, std::string_view shownText) {
        out_.lines.pushBlockLine(b, block.words, shownText);
    }

    void addLooping() {
        add(kLoopingLine);
        add(" ");
    }

    void counted() {
        ++counter_;
        if (progress_ != nullptr) progress_->blockDone(counter_, out_.header.last());
    }

    // Marks b as listed; false (and the loop marker) when it was listed before.
    bool firstVisit(std::int32_t b) {
        if (b < 1 || b > out_.blocksInFile) return true;  // the read that follows fails and ends the walk
        const auto i = static_cast<std::size_t>(b);
        if (seen_[i]) {
            addLooping();
            return false;
        }
        seen_[i] = true;
        return true;
    }

    void walk(std::int32_t b, bool freeList) {
        // The header and the part heads; the header is one even when the part count is damaged.
        const std::int64_t heads = std::max<std::int64_t>(out_.header.nParts(), 0) + 1;
        ReadBlock block;
        while (true) {
            if (b <= 0 || readFailed_) return;
            if (firstHundredOnly_ && b > kFirstHundred) {
                add(kOmittedLine);
                return;
            }
            if (b <= heads) {
                addLooping();
                return;
            }
            if (!firstVisit(b)) return;
            if (!read(b, block)) {
                readFailed_ = true;
                return;
            }
            addBlock(b, block, postLineText(block.text, shown_));
            counted();
            const std::int32_t next = freeList ? block.words[1] : block.words[0];
            const std::int32_t lkData = block.words[2];
            if (lkData != 0 && !listContinuations(lkData)) return;
            b = next;
        }
    }

    // The continuation blocks from c on, while they lie within last; false when the walk of the
    // whole chain must end (a block that cannot be read, or one listed before).
    bool listContinuations(std::int32_t c) {
        ReadBlock block;
        while (c <= out_.header.last()) {
            if (!firstVisit(c)) return false;
            if (!read(c, block)) {
                readFailed_ = true;
                return false;
            }
            addBlock(c, block, continuationTextForListing(block.text));
            counted();
            const std::int32_t nextContinuation = block.words[2];
            if (nextContinuation == 0) return true;
            c = nextContinuation;
        }
        return true;
    }

    bool firstHundredOnly_;
    BlockProgress* progress_;
    DatabaseListing& out_;
    RecordBlock bounds_;
    // The blocks, read ahead in runs: the chains of a file written in order lie in adjacent
    // blocks, so a listing of 100,000 posts takes a few hundred reads instead of 100,000.
    ReadAheadBlockFile blocks_;
    std::vector<bool> seen_ = std::vector<bool>(static_cast<std::size_t>(out_.blocksInFile) + 1, false);
    std::string shown_;  // the room of the text of the block listed last, as its line shows it
    bool readFailed_ = false;  // the most recent read of the current section failed
    std::int64_t counter_ = 0;
};

}  // namespace

LinkTables::LinkTables(const DatabaseListing& listing)
    : blocksInFile(listing.blocksInFile),
      nextLinks(static_cast<std::size_t>(std::max(listing.blocksInFile, 0)) + 1, 0),
      previousLinks(nextLinks.size(), 0) {
    listing.lines.forEachBlockLine([this](std::int32_t b, const std::array<std::int32_t, kBlockWordCount>& words) {
        if (!inTables(b)) return;
        nextLinks[static_cast<std::size_t>(b)] = words[0];
        previousLinks[static_cast<std::size_t>(b)] = words[1];
    });
}

std::int32_t LinkTables::nextLink(std::int32_t b) const {
    return inTables(b) ? nextLinks[static_cast<std::size_t>(b)] : 0;
}

std::int32_t LinkTables::previousLink(std::int32_t b) const {
    return inTables(b) ? previousLinks[static_cast<std::size_t>(b)] : 0;
}

Status listDatabase(BlockFile& file, bool firstHundredOnly, BlockProgress* progress, DatabaseListing& listing) {
    std::int64_t size = 0;
    Status s = file.size(size);
    if (!s.ok()) return s;
    if (size < kBlockSize) {
        return Status::corruption("The file is too short to be a database: " + decimal(size) +
                                  " bytes, where the header block alone takes 512");
    }
    BlockBytes bytes;
    s = file.readBlock(1, bytes);
    if (!s.ok()) return s;

    DatabaseListing fresh;
    fresh.header = decodeBlock(bytes);
    fresh.blocksInFile = static_cast<std::int32_t>(std::min<std::int64_t>(size / kBlockSize, INT32_MAX));
    // About a line for each block in use, of a block line's numbers and a short text: the lines
    // are seldom moved as they grow. The header's last only bounds the guess; the file's length
    // bounds the header's last.
    const auto expectedLines = static_cast<std::size_t>(std::clamp(fresh.header.last(), 0, fresh.blocksInFile)) + 32;
    fresh.lines.reserve(expectedLines, expectedLines * kExpectedLineLength);
    fresh.lines.push_back("...... Header record ......");
    fresh.lines.push_back(" rec-#  nParts    free lk_data    last    0000    0000  text");
    fresh.lines.pushBlockLine(1, fresh.header.words, postTextForListing(fresh.header.textView()));
    if (fresh.header.word(6) != 0) {
        fresh.damagedHeader = true;
        fresh.lines.push_back("----- problem -----");
        fresh.lines.push_back("Databasen kan repareres");
    } else {
        Lister(file, firstHundredOnly, progress, fresh).listParts();
    }
    listing = std::move(fresh);
    return Status::okStatus();
}

}  // namespace vurn
