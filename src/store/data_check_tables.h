#pragma once
// The tables of one whole-file check (DATACHECK), shared by its stages and private to them:
//   data_check_read.cpp    reads every block of the file once into the tables
//   data_check_runs.cpp    joins the runs of posts as the pieces are read, then labels them with
//                          the part their words name
//   data_check_chains.cpp  walks and repairs the chains, the texts and the free list
//   data_check_links.cpp   renumbers the chains and mends the cross references
//   data_check_write.cpp   writes what was decided
//   data_check.cpp         runs the stages in order and gives the verdict
// A CheckRun holds, for every block b of 1..last, its six words as they will become (the
// stages change them in place and mark the block) and what the first reading found in it; for
// every part p, its chain's tail and its posts in chain order. Nothing in it is written to the
// file before every decision is made. Block numbers index the tables directly: block b is entry b, entry 0 is unused.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/form_definition.h"
#include "core/status.h"
#include "core/text.h"
#include "store/block_format.h"
#include "store/block_io.h"
#include "core/large_table_memory.h"
#include "store/store_state.h"

namespace vurn::whole_file_check {

constexpr std::int32_t kNotMet = -1;

// The owner of a record no chain reaches and no word places in a part: kept where it lies.
constexpr std::int32_t kKeptInPlace = -2;

// A link that could not be followed: the chain of `part` ends at `holder` (its head or a post),
// which named `badLink`.
struct CutPoint {
    int part;
    std::int32_t holder;
    std::int32_t badLink;
};

[[noreturn, gnu::cold]] inline void throwOutsideTables() { throw std::out_of_range("block outside the checked tables"); }

// What a block's text says about the end of a PostText (its values end with two NULs in a row):
// the two NULs lie in it, or they may lie across it and the next block of the chain.
enum TextEnd : unsigned char { kHoldsEnd = 1, kStartsWithNul = 2, kEndsWithNul = 4 };

// What the reading found in a block's words and text (BlockEntry::flags), and the marks the
// stages set on it.
enum BlockFlag : unsigned char {
    kMarked = 1,       // the block's words must be rewritten
    kFreeShaped = 2,   // the block reads as a free block ("???", words 0 but w2)
    kFreeText = 4,     // the block's text is a free block's ("???" and blanks)
    kPostShaped = 8,   // as read, the block may be a post's first block (mayBePost)
    kEndFound = 16,    // the labelling has followed the block's next links to their end
    kJoinedToNext = 32,  // the labelling joined the block's run to its next, whose prev names it
    kJoinedToPrev = 64,  // the labelling joined the block's run to its prev, whose next names it
    kChainPost = 128,    // the walks took the block into a part's chain as a post's first block
};

// All the check knows of block b, in one entry of 48 bytes: the walks follow links from block
// to block in no order, and each step reads the words, the owner, the flags and the labels of
// the block it reaches, so these lie together and one step costs one reach into memory, not
// one for each of seven tables.
struct BlockEntry {
    std::array<std::int32_t, kBlockWordCount> words{};  // the six words, as the repairs leave them
    std::int32_t owner = kNotMet;     // -1 not met; 0 header or free list; p a block of part p
    std::int32_t partByEnd = 0;       // the part whose end marker b's next links reach; 0 none
    std::int32_t partOfRun = 0;       // the part the words of b's run of posts name; 0 none
    std::int32_t runParent = 0;       // the labelling's union-find: the block above in its run's tree; 0 root
    std::int32_t runIndex = -1;       // for the root of a run: its index in the labelling (0, 1, ...);
                                      // before it has one, minus the blocks in its tree
    std::int16_t valueCount = -1;     // the values of a PostText that ends in b's text; -1 none
    unsigned char textEnds = 0;       // where a PostText may end in the block's text (TextEnd bits)
    unsigned char flags = 0;          // BlockFlag bits

    bool wordsAllZero() const {
        return std::all_of(words.begin(), words.end(), [](std::int32_t word) { return word == 0; });
    }
};

static_assert(sizeof(BlockEntry) == 48);

// One run of the check: the tables of every block 1..last and what was decided.
struct CheckRun {
    CheckRun(const FormDefinition& checkedForm, bool isProjectBase, std::string shownName, std::int32_t parts,
             std::int32_t blocks)
        : form(checkedForm), projectBase(isProjectBase), name(std::move(shownName)), nParts(parts), last(blocks) {}

    const FormDefinition& form;
    bool projectBase;
    std::string name;     // trimmed, for the messages
    std::int32_t nParts;  // from the header
    std::int32_t last;    // the file's whole blocks
    int level = 3;        // format level of the file

    // [b]: all the check knows of block b; in huge pages where the system gives them
    // (large_table_memory.h): a first check in a process meets a few faults, not a thousand
    std::vector<BlockEntry, LargeTableAllocator<BlockEntry>> blocks;
    std::vector<char> namedByTextLink; // [b]: a block that is no free block names b as its next continuation;
                                       // found on first need (isNamedAsContinuation), empty till then
    std::vector<std::pair<std::int32_t, std::int32_t>> postsByPrev;  // (prev, block) of every post-shaped block,
                                       // sorted; found on first need (skippedRunStart), empty till then
    std::vector<std::int32_t> tails;   // [p]: the last block of part p's chain (its head while empty); 0
                                       // before its first walk
    std::vector<std::vector<std::int32_t>> chains;  // [p]: the posts of part p's chain in chain order, as
                                                    // the walks take them in (chainOf, without walking);
                                                    // before its first walk, the posts its links name as
                                                    // read, from both ends (RoadsAhead), for the walk to
                                                    // fetch ahead and write its posts over

    std::int32_t storedFree = 0;       // the header's free and last as the file holds them
    std::int32_t storedLast = 0;
    std::int32_t free = 0;             // the header's free and last as they become
    std::int32_t newLast = 0;
    bool headerWordsCleared = false;   // the header's words 3, 5 and 6 were not 0
    std::vector<std::int32_t> unreached;  // the post slots the walks from the heads did not reach, rising
                                          // (findUnreached): where the stages after the walks look
    std::vector<CutPoint> cuts;        // chains cut by the walks, in the order met
    std::vector<std::int32_t> cutTexts;  // posts whose continuation chain a walk cut, in the order met
    std::map<int, int> rejoined;       // [p]: posts of part p a broken chain had left out, put back in place
    std::map<int, int> placedAtEnd;    // [p]: records put back at the end of part p
    std::vector<std::int32_t> keptInPlace;  // records that no word places in a part, kept where they lie
    std::vector<std::int32_t> lostBlocks;  // blocks to be written as free blocks
    std::vector<std::int32_t> lostTexts;   // of these, continuation blocks no text could take back while a
                                           // text lacked its end: their text goes to the log
    bool textLost = false;             // a post's text lacks its end while such blocks were freed
    Notices warnings;                  // to show, in the order met
    std::vector<std::string> logLines; // to write to the log, in the order met
    bool errorLinePending = true;      // the heading line of the reference errors is still to come
    int detached = 0;                  // children whose wrong parent reference was removed
    int renumbered = 0;                // posts whose sequence number (Løbe nr.) the check changed

    // The index of block b in the tables; a block outside them is a fault of the check itself,
    // thrown as vector::at would, tested inline as these are asked for every block many times.
    std::size_t at(std::int32_t b) const {
        const auto index = static_cast<std::size_t>(b);
        if (index >= blocks.size()) [[unlikely]] throwOutsideTables();
        return index;
    }
    BlockEntry& entry(std::int32_t b) { return blocks[at(b)]; }
    const BlockEntry& entry(std::int32_t b) const { return blocks[at(b)]; }
    std::int32_t& w(std::int32_t b, int n) { return entry(b).words.at(static_cast<std::size_t>(n - 1)); }
    std::int32_t& owner(std::int32_t b) { return entry(b).owner; }
    bool has(std::int32_t b, BlockFlag flag) const { return (entry(b).flags & flag) != 0; }
    // Every mark is set here (no stage sets kMarked itself, none clears it), so whether any block
    // is marked is known without going through the table.
    void mark(std::int32_t b) {
        entry(b).flags |= kMarked;
        someBlockMarked_ = true;
    }
    bool marked(std::int32_t b) const { return has(b, kMarked); }
    bool isFree(std::int32_t b) const { return has(b, kFreeShaped); }
    bool anyMarked() const { return someBlockMarked_; }
    // The part whose end marker is `marker` (-(p+1)), 0 when it names none.
    int partOfMarker(std::int32_t marker) const { return marker < -1 && marker >= -(nParts + 1) ? -marker - 1 : 0; }
    // The root of block b's run of posts (joinRunsOfPosts): two posts share it exactly when their
    // next and prev links join them. Asked only once every post stands straight under its root.
    std::int32_t runRootOf(std::int32_t b) { return entry(b).runParent != 0 ? entry(b).runParent : b; }
    // A link word that may follow a post: a post block, a part's end marker, or 0.
    bool plausibleLink(std::int32_t link) const { return link == 0 || isPostSlot(link) || partOfMarker(link) != 0; }
    bool isPostSlot(std::int32_t b) const { return b > nParts + 1 && b <= last; }
    // A post of part `part`'s chain: a cross reference may name it, a continuation block never.
    bool belongsTo(std::int32_t b, int part) { return isPostSlot(b) && owner(b) == part && has(b, kChainPost); }
    // A continuation block of a post of part `part`'s chain.
    bool isContinuationIn(std::int32_t b, int part) { return isPostSlot(b) && owner(b) == part && !has(b, kChainPost); }
    std::string title(int part) const {
        return part >= 1 && part <= kMaxGroups ? std::string(trimRight(form.group(part).groupTitle)) : std::string();
    }
    bool needsWrites() const {
        if (level == 1 || !lostBlocks.empty() || free != storedFree || newLast != storedLast || headerWordsCleared) {
            return true;
        }
        return anyMarked();
    }

private:
    bool someBlockMarked_ = false;  // mark() has marked a block
};

// The pieces of a log line follow one blank.
inline void logLine(CheckRun& r, const std::string& text) { r.logLines.push_back(" " + text); }

inline std::string seqText(std::int32_t seq) { return decimal(seq); }

// A block whose entry has the shape of a post's first block: not free, not blank, not shaped
// as a continuation block (a post's prev and seq-# are never both 0).
inline bool hasPostShape(const BlockEntry& entry) {
    return (entry.flags & kFreeShaped) == 0 && !entry.wordsAllZero() && (entry.words[1] != 0 || entry.words[3] != 0);
}

// A block that may be a post's first block: a post slot with a post's shape.
inline bool mayBePost(CheckRun& r, std::int32_t b) { return r.isPostSlot(b) && hasPostShape(r.entry(b)); }

// A failed write of the repair: the verdict says the file keeps errors.
struct WriteOutcome {
    bool failed = false;
    int status = 0;
};

// --- The stages, in the order the check runs them --------------------------------------------

// Files of at most this many pieces (128 MiB, some 250,000 posts) are read on the check's own
// thread: below it the reading threads cost the first check of a process more than the copying
// they share out, as each thread's stack, heap and buffer are fresh memory. Measured on a
// machine busy with other work, a file of 100,000 posts (entries written straight into the
// table either way): read by the check alone, the first check of a process took 2.0 times the
// file's plain read and 1.9 times the CPU time of `cat`, against 2.3 and 2.4 times with reading
// threads; only in a process that had checked before were the threads faster (15 ms against
// 18.5). The first check is the one met at every start.
constexpr std::int32_t kPiecesReadByTheCheck = 128;

// data_check_read.cpp: the words and text facts of blocks 1..last (and block 2's text, for the
// format level), read in pieces of 2048 blocks: by the check's own thread for a file of up to
// `piecesReadByTheCheck` pieces, by reading threads for a larger one. The tables are the same
// either way: the check passes kPiecesReadByTheCheck, and a test of the reading threads 0.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText,
                  std::int32_t piecesReadByTheCheck);

// data_check_runs.cpp: the runs of posts joined as blocks first..end-1 are read (every block
// before them read already), then partOfRun and partByEnd of every block.
void joinRunsOfPosts(CheckRun& r, std::int32_t first, std::int32_t end);
// The runs of posts as findPartsOfRuns labels them, by run index: the part the run's words give
// it (0: none), and its last post, the one joined to its prev but not to its next (0 for a run
// whose posts come back to the first).
struct RunLabels {
    std::vector<int> partOfRun;
    std::vector<std::int32_t> lastOfRun;
};
RunLabels findPartsOfRuns(CheckRun& r);
void findPartsByEnd(CheckRun& r, const RunLabels& labels);

// data_check_chains.cpp: the chains walked from the part heads, then rejoined, the records no
// chain reaches placed, cut-off texts joined again, the free list checked, lost blocks freed.
int walkChain(CheckRun& r, int p, std::int32_t holder, std::int32_t post);
void findUnreached(CheckRun& r);
void rejoinChains(CheckRun& r);
void placeStrayRecords(CheckRun& r);
void rejoinContinuations(CheckRun& r);
void checkFreeList(CheckRun& r);
void freeLostBlocks(CheckRun& r);

// data_check_links.cpp: the posts of a part in chain order, the unused words, the sequence
// numbers and the cross references.
std::vector<std::int32_t> chainOf(CheckRun& r, int p);
bool clearUnusedWords(CheckRun& r, std::int32_t b);
void checkSequence(CheckRun& r, int p, const std::vector<std::int32_t>& posts);
int linkedPart(const CheckRun& r, int p, bool parentOf);
void mendChildLinks(CheckRun& r, int p, const std::vector<std::int32_t>& posts);
void checkParents(CheckRun& r, int p, const std::vector<std::int32_t>& posts);
void checkChildren(CheckRun& r, int p, const std::vector<std::int32_t>& posts);

// data_check_write.cpp: the repairs written, in place or on a new version of the file.
bool isReadOnlyStatus(int status);
bool writeRepairs(OpenDatabase& db, CheckRun& r, WriteOutcome& outcome);
bool writeNewVersion(StoreState& store, CheckRun& r, WriteOutcome& outcome);

}  // namespace vurn::whole_file_check
