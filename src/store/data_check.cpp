#include "store/data_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>

#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/field_packing.h"
#include "store/file_in_place.h"

namespace vurn {
namespace {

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

[[noreturn, gnu::cold]] void throwOutsideTables() { throw std::out_of_range("block outside the checked tables"); }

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

    std::vector<std::array<std::int32_t, kBlockWordCount>> words;  // [b]: the six words of block b
    std::vector<std::int32_t> owners;  // [b]: -1 not met; 0 header or free list; p a block of part p
    std::vector<char> marks;           // [b]: the block's words must be rewritten
    std::vector<char> freeShaped;      // [b]: the block reads as a free block ("???", words 0 but w2)
    std::vector<char> freeText;        // [b]: the block's text is a free block's ("???" and blanks)
    std::vector<unsigned char> textEnds;  // [b]: where a PostText may end in the block's text (TextEnd bits)
    std::vector<std::int16_t> valueCounts;  // [b]: the values of a PostText that ends in b's text; -1 none
    std::vector<std::int32_t> partByEnd;  // [b]: the part whose end marker b's next links reach; 0 none
    std::vector<std::int32_t> partOfRun;  // [b]: the part the words of b's run of posts name; 0 none
    std::vector<std::int32_t> tails;   // [p]: the last block of part p's chain (its head while empty)

    std::int32_t storedFree = 0;       // the header's free and last as the file holds them
    std::int32_t storedLast = 0;
    std::int32_t free = 0;             // the header's free and last as they become
    std::int32_t newLast = 0;
    bool headerWordsCleared = false;   // the header's words 3, 5 and 6 were not 0
    std::vector<CutPoint> cuts;        // chains cut by the walks, in the order met
    std::vector<std::int32_t> cutTexts;  // posts whose continuation chain a walk cut, in the order met
    std::map<int, int> rejoined;       // [p]: posts of part p a broken chain had left out, put back in place
    std::map<int, int> placedAtEnd;    // [p]: records put back at the end of part p
    std::vector<std::int32_t> keptInPlace;  // records that no word places in a part, kept where they lie
    std::vector<std::int32_t> lostBlocks;  // blocks to be written as free blocks
    Notices warnings;                  // to show, in the order met
    std::vector<std::string> logLines; // to write to the log, in the order met
    bool errorLinePending = true;      // the heading line of the reference errors is still to come
    int detached = 0;                  // children whose wrong parent reference was removed
    int renumbered = 0;                // posts whose sequence number (Løbe nr.) the check changed

    // The index of block b in the tables; a block outside them is a fault of the check itself,
    // thrown as vector::at would, tested inline as these are asked for every block many times.
    std::size_t at(std::int32_t b) const {
        const auto index = static_cast<std::size_t>(b);
        if (index >= owners.size()) [[unlikely]] throwOutsideTables();
        return index;
    }
    std::int32_t& w(std::int32_t b, int n) { return words[at(b)].at(static_cast<std::size_t>(n - 1)); }
    std::int32_t& owner(std::int32_t b) { return owners[at(b)]; }
    void mark(std::int32_t b) { marks[at(b)] = 1; }
    bool marked(std::int32_t b) const { return marks[at(b)] != 0; }
    bool isFree(std::int32_t b) const { return freeShaped[at(b)] != 0; }
    bool allWordsZero(std::int32_t b) const {
        const auto& all = words[at(b)];
        return std::all_of(all.begin(), all.end(), [](std::int32_t word) { return word == 0; });
    }
    // The part whose end marker is `marker` (-(p+1)), 0 when it names none.
    int partOfMarker(std::int32_t marker) const { return marker < -1 && marker >= -(nParts + 1) ? -marker - 1 : 0; }
    // A link word that may follow a post: a post block, a part's end marker, or 0.
    bool plausibleLink(std::int32_t link) const { return link == 0 || isPostSlot(link) || partOfMarker(link) != 0; }
    bool isPostSlot(std::int32_t b) const { return b > nParts + 1 && b <= last; }
    bool belongsTo(std::int32_t b, int part) { return isPostSlot(b) && owner(b) == part; }
    std::string title(int part) const {
        return part >= 1 && part <= kMaxGroups ? std::string(trimRight(form.group(part).groupTitle)) : std::string();
    }
    bool needsWrites() const {
        if (level == 1 || !lostBlocks.empty() || free != storedFree || newLast != storedLast || headerWordsCleared) {
            return true;
        }
        for (char m : marks) {
            if (m != 0) return true;
        }
        return false;
    }
};

// The pieces of a log line follow one blank.
void logLine(CheckRun& r, const std::string& text) { r.logLines.push_back(" " + text); }

std::string seqText(std::int32_t seq) { return decimal(seq); }

// What the check did with records a broken chain had left out, in the user's words.
std::string recordCount(int count) { return decimal(count) + (count == 1 ? " post" : " poster"); }
std::string rejoinedRecordsMessage(const std::string& title, int count) {
    const char* they = count == 1 ? "den" : "de";
    return "I " + title + " var " + recordCount(count) + " faldet ud af listen - " + they + " er sat ind igen, hvor " +
           they + " h\xF8rer til";
}
std::string recordsPlacedAtEndMessage(const std::string& title, int count) {
    return "I " + title + " var " + recordCount(count) + " faldet ud af listen - " + (count == 1 ? "den" : "de") +
           " er sat ind sidst, fordi pladsen ikke kunne findes";
}
std::string recordsKeptInPlaceMessage(const std::vector<std::int32_t>& blocks) {
    std::string list;
    for (std::int32_t b : blocks) list += (list.empty() ? "" : ", ") + decimal(b);
    return recordCount(static_cast<int>(blocks.size())) + " h\xF8rer ikke til nogen del og er ladt ur\xF8rt i databasen (blok " + list + ") - kald p\xE5 hj\xE6lp";
}

// --- Reading -------------------------------------------------------------------------------

// What a block's text says about the end of a PostText (its values end with two NULs in a row):
// the two NULs lie in it, or they may lie across it and the next block of the chain.
enum TextEnd : unsigned char { kHoldsEnd = 1, kStartsWithNul = 2, kEndsWithNul = 4 };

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

// Reads the words of blocks 1..last (and block 2's text, for the format level), in one pass.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText) {
    const auto size = static_cast<std::size_t>(r.last) + 1;
    r.words.assign(size, {});
    r.owners.assign(size, kNotMet);
    r.marks.assign(size, 0);
    r.freeShaped.assign(size, 0);
    r.freeText.assign(size, 0);
    r.textEnds.assign(size, 0);
    r.valueCounts.assign(size, -1);
    std::vector<unsigned char> bytes;
    for (std::int32_t first = 1; first <= r.last; first += kBlocksPerRead) {
        const std::int32_t count = std::min(kBlocksPerRead, r.last - first + 1);
        Status s = blocks.readRange(first, count, bytes);
        if (!s.ok()) return s;
        for (std::int32_t k = 0; k < count; ++k) {
            const unsigned char* block = bytes.data() + static_cast<std::size_t>(k) * kBlockSize;
            const auto b = static_cast<std::size_t>(first + k);
            const auto& words = r.words[b] = decodeWords(block);
            const std::string_view text(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
            // The text is looked at once: it makes both the free text and the free shape.
            const bool freeText = hasFreeBlockText(text);
            r.freeText[b] = freeText ? 1 : 0;
            r.freeShaped[b] = freeText && hasFreeBlockWords(words) ? 1 : 0;
            const TextScan scan = scanText(text);
            r.textEnds[b] = scan.ends;
            r.valueCounts[b] = scan.values;
            if (b == 2) partOneHeadText.assign(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
        }
    }
    return Status::okStatus();
}

// --- The chains (the walk, continuations, joining cut chains again) ------------------------

// True when the text of `chain` (a post's first block and its continuation blocks, in order)
// holds the end of its PostText: two NULs in a row, within a block or across two, or a first
// block that begins with the NUL of a post without values. A chain of ten continuation blocks
// holds all the 5000 characters a post can have.
bool holdsTextEnd(const CheckRun& r, const std::vector<std::int32_t>& chain) {
    if (chain.size() > kMaxContinuationBlocks) return true;
    const auto ends = [&](std::int32_t b) { return r.textEnds.at(static_cast<std::size_t>(b)); };
    if ((ends(chain.front()) & kStartsWithNul) != 0) return true;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if ((ends(chain[k]) & kHoldsEnd) != 0) return true;
        if (k + 1 < chain.size() && (ends(chain[k]) & kEndsWithNul) != 0 && (ends(chain[k + 1]) & kStartsWithNul) != 0) {
            return true;
        }
    }
    return false;
}

// A block that may be a post's first block: not free, not blank, not shaped as a continuation
// block (a post's prev and seq-# are never both 0).
bool mayBePost(CheckRun& r, std::int32_t b) {
    return r.isPostSlot(b) && !r.isFree(b) && !r.allWordsZero(b) && (r.w(b, 2) != 0 || r.w(b, 4) != 0);
}

// The continuation chain of `post` as its links give it: the post, then the blocks its
// continuation links reach while each is shaped as a continuation block (word 2 is 0, and it
// is no free block), at most ten. The owner words play no part: a damaged one cuts no chain.
std::vector<std::int32_t> ownTextChain(CheckRun& r, std::int32_t post) {
    std::vector<std::int32_t> chain = {post};
    for (std::int32_t c = r.w(post, 3); chain.size() <= kMaxContinuationBlocks && r.isPostSlot(c) &&
                                        r.w(c, 2) == 0 && !r.isFree(c) && c != post;
         c = r.w(c, 3)) {
        chain.push_back(c);
    }
    return chain;
}

// True when the post that block b names in word 1 reaches b by its continuation links.
bool isReachedByItsPost(CheckRun& r, std::int32_t b) {
    const std::int32_t post = r.w(b, 1);
    if (!mayBePost(r, post)) return false;
    const std::vector<std::int32_t> chain = ownTextChain(r, post);
    return std::find(chain.begin() + 1, chain.end(), b) != chain.end();
}

// Follows the continuation chain of post `post` of part p, ending it at the last block that is
// a continuation of this post. Ten continuation blocks hold the last of the 5000 characters a
// post can have; a chain is never longer. A text that holds its end has no block after it.
void walkContinuations(CheckRun& r, int p, std::int32_t post) {
    std::int32_t holder = post;
    std::int32_t c = r.w(post, 3);
    if (c <= 0) return;  // most posts: the text lies in the post's own block
    std::vector<std::int32_t> chain = {post};
    while (c > 0) {
        // A block that names this post as its owner is its continuation whatever its word 2 holds;
        // one whose word 2 is 0 is too, unless it holds a free block's text or the post its word
        // 1 names reaches it by its own continuation links (a damaged word costs no text, and no
        // post takes another's text or a free block whose words were damaged). A damaged owner
        // word alone never cuts a text:
        //   household 5 in blocks 46 -> 47 -> 48 -> 49, block 48's owner word := 77 (another
        //   post, whose text ends in its own block): 48 stays the second continuation of 46.
        const bool continuation =
            !holdsTextEnd(r, chain) && r.isPostSlot(c) && r.owner(c) == kNotMet && !r.isFree(c) &&
            (r.w(c, 1) == post || (r.w(c, 2) == 0 && r.freeText.at(static_cast<std::size_t>(c)) == 0 &&
                                   !isReachedByItsPost(r, c)));
        if (!continuation) {
            r.w(holder, 3) = 0;
            r.mark(holder);
            r.cutTexts.push_back(post);
            return;
        }
        r.owner(c) = p;
        if (r.w(c, 1) != post || r.w(c, 2) != 0) {
            r.w(c, 1) = post;
            r.w(c, 2) = 0;
            r.mark(c);
        }
        holder = c;
        chain.push_back(c);
        c = r.w(c, 3);
    }
}

// The part whose end marker the next links from b reach (0 when they reach none, leave the
// file, meet a free block or loop), for every block at once.
void findPartsByEnd(CheckRun& r) {
    constexpr std::int32_t kOnPath = -1;
    r.partByEnd.assign(r.words.size(), 0);
    std::vector<char> known(r.words.size(), 0);
    std::vector<std::int32_t> path;
    for (std::int32_t start = r.nParts + 2; start <= r.last; ++start) {
        std::int32_t b = start;
        std::int32_t part = 0;
        while (true) {
            if (!r.isPostSlot(b)) {
                part = r.partOfMarker(b);
                break;
            }
            const auto at = static_cast<std::size_t>(b);
            if (known[at] != 0) {
                part = r.partByEnd[at] == kOnPath ? 0 : r.partByEnd[at];
                break;
            }
            if (r.isFree(b)) break;
            known[at] = 1;
            r.partByEnd[at] = kOnPath;
            path.push_back(b);
            b = r.w(b, 1);
        }
        for (std::int32_t onPath : path) r.partByEnd[static_cast<std::size_t>(onPath)] = part;
        path.clear();
    }
}

// Union-find over blocks: runs of posts whose next and prev confirm each other.
struct Runs {
    explicit Runs(std::size_t size) : parent(size) {
        for (std::size_t b = 0; b < size; ++b) parent[b] = static_cast<std::int32_t>(b);
    }
    std::int32_t root(std::int32_t b) {
        while (parent.at(static_cast<std::size_t>(b)) != b) {
            auto& up = parent[static_cast<std::size_t>(b)];
            up = parent.at(static_cast<std::size_t>(up));
            b = up;
        }
        return b;
    }
    void join(std::int32_t a, std::int32_t b) { parent.at(static_cast<std::size_t>(root(a))) = root(b); }
    std::vector<std::int32_t> parent;
};

// A run's part as its votes give it, and how sure they are: the lead of the part with the most
// votes over the next (times 4); votes even between parts: the part the texts name among them
// (2); no vote at all: the part the texts name (1); 0: nothing to go by yet.
struct RunPart {
    int part = 0;
    int sureness = 0;
};

RunPart runPartOf(const std::vector<int>& votes, const std::vector<int>& textVotes) {
    int most = 0;
    int next = 0;
    int best = 0;
    for (std::size_t p = 1; p < votes.size(); ++p) {
        if (votes[p] > most) {
            next = most;
            most = votes[p];
            best = static_cast<int>(p);
        } else if (votes[p] > next) {
            next = votes[p];
        }
    }
    if (most > next) return {best, 4 * (most - next)};
    int byText = 0;
    for (std::size_t p = 1; p < textVotes.size(); ++p) {
        if (textVotes[p] > 0 && (most == 0 || votes[p] == most)) {
            if (byText == 0 || textVotes[p] > textVotes[static_cast<std::size_t>(byText)]) byText = static_cast<int>(p);
        }
    }
    return byText == 0 ? RunPart{} : RunPart{byText, most > 0 ? 2 : 1};
}

int linkedPart(const CheckRun& r, int p, bool parentOf);

// The part of every run of posts, by what most of its words say. A run is a stretch of posts
// whose next and prev confirm each other; one damaged word ends a run but moves nothing. A
// run's own words vote: an end marker in a next or a prev, a part head whose link or lk_last
// names one of its posts. A next or prev that names a post of another run ties the two: once
// that run's part is decided, it is one vote for it; a cross reference to a decided run is one
// vote for the part linked to that run's part. The surest run is decided first, so the
// part spreads from the runs whose words agree to the runs a single damaged word left in doubt;
// votes that stay even go by the posts' texts (a text whose end lies in its first block has as
// many values as the group of one part stores). So one damaged next that names another part's
// end marker, with a damaged prev further on, cannot take the posts between them out of their
// part:
//   persons 19 .. 34 (19's prev := 20, 34's next := the other group's end marker) lie between
//   person 18 and person 35, both persons; the end marker is one vote against two.
void findPartsOfRuns(CheckRun& r) {
    const auto size = r.words.size();
    // mayBePost of every block, asked many times below; no word changes before the walks.
    std::vector<char> postShaped(size, 0);
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) postShaped[static_cast<std::size_t>(b)] = mayBePost(r, b) ? 1 : 0;
    const auto postAt = [&](std::int32_t b) {
        return r.isPostSlot(b) && postShaped[static_cast<std::size_t>(b)] != 0;
    };
    Runs runs(size);
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        const std::int32_t next = r.w(b, 1);
        if (postAt(b) && postAt(next) && r.w(next, 2) == b) runs.join(b, next);
    }
    const auto parts = static_cast<std::size_t>(r.nParts) + 1;
    constexpr std::size_t kNoRun = SIZE_MAX;
    std::vector<std::size_t> indexOf(size, kNoRun);  // [run root]: its index below
    std::vector<std::vector<int>> votes;  // [run]: its own words' votes, then those of decided runs tied to it
    std::vector<std::vector<int>> textVotes;
    std::vector<std::vector<std::size_t>> neighbours;  // one entry per word that ties two runs
    std::vector<std::vector<std::size_t>> linkedRuns;  // one entry per cross reference between two runs
    auto runOf = [&](std::int32_t b) {
        std::size_t& index = indexOf.at(static_cast<std::size_t>(runs.root(b)));
        if (index == kNoRun) {
            index = votes.size();
            votes.emplace_back(parts, 0);
            textVotes.emplace_back(parts, 0);
            neighbours.emplace_back();
            linkedRuns.emplace_back();
        }
        return index;
    };
    auto vote = [&](std::vector<int>& votes, int part) {
        if (part >= 1) ++votes.at(static_cast<std::size_t>(part));
    };
    // [p]: the values a post of part p stores; the same for every block, so found once
    std::vector<int> storedValues(parts, 0);
    for (int p = 1; p <= r.nParts && p <= kMaxGroups; ++p) {
        storedValues[static_cast<std::size_t>(p)] =
            r.form.group(p).fieldCount - (r.level >= 2 ? leadingComputedFields(r.form, p) : 0);
    }
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (!postAt(b)) continue;
        const std::size_t run = runOf(b);
        vote(votes[run], r.partOfMarker(r.w(b, 1)));
        vote(votes[run], r.partOfMarker(r.w(b, 2)));
        for (int n : {1, 2}) {
            const std::int32_t other = r.w(b, n);
            if (!postAt(other) || runs.root(other) == runs.root(b)) continue;
            const std::size_t otherRun = runOf(other);
            neighbours[run].push_back(otherRun);
            neighbours[otherRun].push_back(run);
        }
        const std::int32_t linked = r.w(b, 5);
        if (!r.projectBase && postAt(linked) && runs.root(linked) != runs.root(b)) {
            const std::size_t linkedRun = runOf(linked);
            linkedRuns[run].push_back(linkedRun);
            linkedRuns[linkedRun].push_back(run);
        }
        const int values = r.valueCounts.at(static_cast<std::size_t>(b));
        int fits = 0;
        for (int p = 1; p <= r.nParts && p <= kMaxGroups && values >= 0; ++p) {
            if (storedValues[static_cast<std::size_t>(p)] == values) fits = fits == 0 ? p : -1;
        }
        vote(textVotes[run], fits);
    }
    for (int p = 1; p <= r.nParts; ++p) {
        for (int n : {1, 2}) {
            if (postAt(r.w(p + 1, n))) vote(votes[runOf(r.w(p + 1, n))], p);
        }
    }
    std::vector<int> decided(votes.size(), 0);
    // A cross reference ties a parent part's post to a child part's post: a run linked to a run
    // of the child part is of the parent part, and the other way round.
    auto linkedPartOf = [&](int part) {
        if (part == 0) return 0;
        const int child = linkedPart(r, part, true);
        return child != 0 ? child : linkedPart(r, part, false);
    };
    auto current = [&](std::size_t run) { return runPartOf(votes[run], textVotes[run]); };
    // Surest first; among equals the run of the lowest index, so that the result never depends
    // on the order of equal entries.
    std::priority_queue<std::pair<int, std::int64_t>> surest;
    for (std::size_t run = 0; run < votes.size(); ++run) {
        const RunPart part = current(run);
        if (part.part != 0) surest.emplace(part.sureness, -static_cast<std::int64_t>(run));
    }
    while (!surest.empty()) {
        const auto [sureness, negatedRun] = surest.top();
        surest.pop();
        const auto run = static_cast<std::size_t>(-negatedRun);
        if (decided[run] != 0) continue;
        const RunPart part = current(run);
        if (part.part == 0) continue;
        if (part.sureness != sureness) {
            surest.emplace(part.sureness, negatedRun);
            continue;
        }
        decided[run] = part.part;
        for (std::size_t other : neighbours[run]) vote(votes[other], part.part);
        for (std::size_t other : linkedRuns[run]) vote(votes[other], linkedPartOf(part.part));
        std::vector<std::size_t> touched = neighbours[run];
        touched.insert(touched.end(), linkedRuns[run].begin(), linkedRuns[run].end());
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (std::size_t other : touched) {
            if (decided[other] != 0) continue;
            const RunPart otherPart = current(other);
            if (otherPart.part != 0) surest.emplace(otherPart.sureness, -static_cast<std::int64_t>(other));
        }
    }
    r.partOfRun.assign(size, 0);
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (postAt(b)) r.partOfRun[static_cast<std::size_t>(b)] = decided[runOf(b)];
    }
}

// The part a post's own words name: the part of its run of posts, else the end marker its next
// links reach, else its prev when that is an end marker (the first post of a part); 0 when they
// name none.
int partNamedBy(CheckRun& r, std::int32_t post) {
    const std::int32_t byRun = r.partOfRun.at(static_cast<std::size_t>(post));
    if (byRun != 0) return byRun;
    const std::int32_t byEnd = r.partByEnd.at(static_cast<std::size_t>(post));
    return byEnd != 0 ? byEnd : r.partOfMarker(r.w(post, 2));
}

// True when the post's own words name another part than p: its run of posts belongs to another
// part (a damaged prev that names the tail of another part's chain does not take it there);
// or, when no run decides it and its prev does not confirm the link from holder, its next
// links end at another part's end marker, or, reached from a part head, its prev is another
// part's end marker (it is that part's first post). A damaged link then never moves one
// part's records into another.
bool belongsElsewhere(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const bool fromHead = holder == p + 1;
    const std::int32_t byRun = r.partOfRun.at(static_cast<std::size_t>(post));
    if (byRun != 0) return byRun != p;
    if (r.w(post, 2) == (fromHead ? -(p + 1) : holder)) return false;
    const std::int32_t byEnd = r.partByEnd.at(static_cast<std::size_t>(post));
    if (byEnd != 0) return byEnd != p;
    const int byPrev = r.partOfMarker(r.w(post, 2));
    return fromHead && byPrev != 0 && byPrev != p;
}

// True when block b is a continuation of the post it names in word 1 that a damaged
// continuation link cut off from it: b's word 2 is 0, that post's text as its own links give it
// lacks its end, and the post's prev does not name b (the post before it in its list, whose own
// prev was lost, is no continuation).
bool isCutOffFromItsPost(CheckRun& r, std::int32_t b) {
    const std::int32_t post = r.w(b, 1);
    return r.w(b, 2) == 0 && mayBePost(r, post) && r.w(post, 2) != b && !holdsTextEnd(r, ownTextChain(r, post));
}

// True when block b is a continuation block of the post it names in word 1: its word 2 is 0,
// and that post's continuation chain reaches it, or a damaged continuation link cut it off from
// that post and its other words are a continuation block's. A link into such a block names no
// post, even when the post's own links make it look like one of the part (a head's link that
// names the second continuation block of its part's first post would otherwise make a record
// of the middle of that post's text and cut the text there):
//   person 2's next := person 1's second continuation block, and person 1's first continuation
//   link := a block past the end: the block is no person; it goes back into person 1's text.
bool isContinuationOfItsPost(CheckRun& r, std::int32_t b) {
    if (r.w(b, 2) != 0 || !r.isPostSlot(r.w(b, 1))) return false;
    const bool continuationWords = r.w(b, 4) == 0 && r.w(b, 5) == 0 && r.w(b, 6) == 0;
    return isReachedByItsPost(r, b) || (continuationWords && isCutOffFromItsPost(r, b));
}

// Walks part p's chain from `post`, which `holder` (the part head or a post) names in word 1.
// A link that names no post of the part ends the chain: it is noted as a cut point and the
// holder's link becomes the end (0 for a head, -(p+1) for a post). The part's tail is where the
// walk ends. Returns the number of posts the walk took into the part.
int walkChain(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const std::int32_t head = p + 1;
    int taken = 0;
    while (post > 0) {
        const bool usable = r.isPostSlot(post) && r.owner(post) == kNotMet && !r.isFree(post) &&
                            !r.allWordsZero(post) && !isContinuationOfItsPost(r, post) &&
                            !belongsElsewhere(r, p, holder, post);
        if (!usable) {
            if (r.isPostSlot(post) && r.owner(post) == p) r.warnings.emplace_back("Uendelig l\xF8kke i Databasen - afsk\xE6res");
            r.cuts.push_back({p, holder, post});
            r.w(holder, 1) = holder == head ? 0 : -(p + 1);
            r.mark(holder);
            break;
        }
        r.owner(post) = p;
        ++taken;
        walkContinuations(r, p, post);
        holder = post;
        post = r.w(post, 1);
    }
    r.tails.at(static_cast<std::size_t>(p)) = holder;
    return taken;
}

// Links post `next` after the tail of part p and walks on from it; the number of posts taken.
int appendToPart(CheckRun& r, int p, std::int32_t next) {
    const std::int32_t tail = r.tails.at(static_cast<std::size_t>(p));
    r.w(tail, 1) = next;
    r.mark(tail);
    return walkChain(r, p, tail, next);
}

// Rejoins each chain that ends before its part's last record. A chain ends early when a next
// link is cut, 0 or negative, or a head's link is 0 or negative, yet the posts after the break
// are whole and still name their predecessor in prev. The tail of each part takes the post no
// chain reached whose prev names the tail (or the part's end marker, for an empty chain), or
// else whose prev names the block the broken link named (a post destroyed in between).
void rejoinChains(CheckRun& r) {
    std::multimap<std::int32_t, std::int32_t> unreachedByPrev;
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (r.owner(b) == kNotMet && !r.isFree(b) && r.w(b, 2) != 0) unreachedByPrev.emplace(r.w(b, 2), b);
    }
    auto successor = [&](std::int32_t prev) -> std::int32_t {
        const auto range = unreachedByPrev.equal_range(prev);
        for (auto it = range.first; it != range.second; ++it) {
            if (r.owner(it->second) == kNotMet) return it->second;
        }
        return 0;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (int p = 1; p <= r.nParts; ++p) {
            const std::int32_t tail = r.tails.at(static_cast<std::size_t>(p));
            std::int32_t next = successor(tail == p + 1 ? -(p + 1) : tail);
            for (const CutPoint& cut : r.cuts) {
                if (next == 0 && cut.part == p && cut.holder == tail && cut.badLink > 0) next = successor(cut.badLink);
            }
            if (next == 0) continue;
            const int taken = appendToPart(r, p, next);
            r.rejoined[p] += taken;
            joined = joined || taken > 0;
        }
    }
}

// A block no chain reaches that holds a record: its words are those of a post's first block (a
// sequence number, and two of these three: a next that names a post or an end marker, a prev
// that does, a continuation link that is 0 or names a post block; the third may be damaged),
// and its text is no free block's.
bool isStrayRecord(CheckRun& r, std::int32_t b) {
    if (r.owner(b) != kNotMet || r.freeText.at(static_cast<std::size_t>(b)) != 0) return false;
    // A continuation cut off from its post whose seq-# was damaged too goes back into the text.
    if (isCutOffFromItsPost(r, b)) return false;
    const std::int32_t seq = r.w(b, 4);
    const int postWords = (r.plausibleLink(r.w(b, 1)) ? 1 : 0) + (r.w(b, 2) != 0 && r.plausibleLink(r.w(b, 2)) ? 1 : 0) +
                          (r.w(b, 3) == 0 || r.isPostSlot(r.w(b, 3)) ? 1 : 0);
    return postWords >= 2 && seq >= 1 && seq <= r.last;
}

// The part a stray record names by its own words, or by its prev when that is a post of a part.
int partOfStray(CheckRun& r, std::int32_t b) {
    const int named = partNamedBy(r, b);
    if (named != 0) return named;
    const std::int32_t prev = r.w(b, 2);
    return r.isPostSlot(prev) && r.owner(prev) >= 1 ? r.owner(prev) : 0;
}

// A stray record that names, as its prev and next, two neighbours of a chain (a post or the head,
// and the block that follows it) goes back between them: an insert whose link to it never
// reached the disk. True when it did.
bool spliceBetweenNeighbours(CheckRun& r, std::int32_t b) {
    if (r.owner(b) != kNotMet) return false;
    const std::int32_t prev = r.w(b, 2);
    const int p = r.partOfMarker(prev) != 0 ? r.partOfMarker(prev) : (r.isPostSlot(prev) ? r.owner(prev) : 0);
    if (p < 1) return false;
    const std::int32_t holder = prev < 0 ? p + 1 : prev;
    const std::int32_t next = r.w(b, 1);
    const bool nextInPart = next == -(p + 1) ? r.w(holder, 1) <= 0 : r.isPostSlot(next) && r.owner(next) == p;
    if (!nextInPart || r.w(holder, 1) != (next < 0 ? r.w(holder, 1) : next)) return false;
    r.w(holder, 1) = b;
    r.mark(holder);
    r.owner(b) = p;
    walkContinuations(r, p, b);
    if (r.tails.at(static_cast<std::size_t>(p)) == holder) r.tails.at(static_cast<std::size_t>(p)) = b;
    ++r.rejoined[p];
    return true;
}

// Records that no chain reaches are never overwritten: one that names two neighbours of a chain
// goes back between them; any other goes back at the end of the part its words name (in the
// order of their sequence numbers; a run of them linked by next keeps its order), and one that
// names no part is kept where it lies and listed.
void placeStrayRecords(CheckRun& r) {
    std::vector<std::pair<std::int32_t, std::int32_t>> strays;  // (seq-#, block)
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (isStrayRecord(r, b)) strays.emplace_back(r.w(b, 4), b);
    }
    std::sort(strays.begin(), strays.end());
    for (const auto& [seq, b] : strays) spliceBetweenNeighbours(r, b);
    for (const auto& [seq, b] : strays) {
        const int p = r.owner(b) == kNotMet ? partOfStray(r, b) : 0;
        if (p == 0) continue;
        r.placedAtEnd[p] += appendToPart(r, p, b);
    }
    for (const auto& [seq, b] : strays) {
        if (r.owner(b) != kNotMet) continue;
        r.owner(b) = kKeptInPlace;
        r.keptInPlace.push_back(b);
        std::int32_t c = r.w(b, 3);
        for (int k = 1; k <= kMaxContinuationBlocks && r.isPostSlot(c) && r.owner(c) == kNotMet && !r.isFree(c) &&
                        r.w(c, 2) == 0 && r.w(c, 1) == b;
             ++k, c = r.w(c, 3)) {
            r.owner(c) = kKeptInPlace;
        }
    }
}

// A continuation block that no chain reaches but that names its post in word 1 (a damaged
// continuation link cut it off). Every record is in a chain or kept in place by now, so such a
// block is no post; one damaged word 2 or 4 (a continuation holds 0 in both, a post its prev
// and seq-#) does not make it one.
bool isCutOffContinuation(CheckRun& r, std::int32_t b, std::int32_t post) {
    return r.isPostSlot(b) && r.owner(b) == kNotMet && !r.isFree(b) && r.w(b, 1) == post &&
           (r.w(b, 2) == 0 || r.w(b, 4) == 0);
}

// The continuation chain of a post as the walks left it: the post, then its blocks.
std::vector<std::int32_t> textChainOf(CheckRun& r, std::int32_t post) {
    std::vector<std::int32_t> chain = {post};
    for (std::int32_t c = r.w(post, 3); chain.size() <= kMaxContinuationBlocks && r.isPostSlot(c) &&
                                        r.owner(c) == r.owner(post) && r.w(c, 1) == post;
         c = r.w(c, 3)) {
        chain.push_back(c);
    }
    return chain;
}

// Takes the run of cut-off continuation blocks of `post` that starts at `first` into its chain
// after block `holder`, in the order their own links give; the run's last block then links to
// `follower` (0, or the block of the chain the run's own last link names). True when it took any.
bool takeCutOffRun(CheckRun& r, std::int32_t post, std::int32_t holder, std::int32_t first, std::int32_t follower,
                   std::vector<std::int32_t>& chain) {
    if (!isCutOffContinuation(r, first, post) || chain.size() > kMaxContinuationBlocks) return false;
    r.w(holder, 3) = first;
    r.mark(holder);
    std::int32_t c = first;
    while (isCutOffContinuation(r, c, post) && chain.size() <= kMaxContinuationBlocks) {
        r.owner(c) = r.owner(post);
        if (r.w(c, 2) != 0 || r.w(c, 4) != 0) {
            r.w(c, 2) = 0;
            r.w(c, 4) = 0;
            r.mark(c);
        }
        chain.push_back(c);
        holder = c;
        c = r.w(c, 3);
    }
    if (c != follower) {
        r.w(holder, 3) = follower;
        r.mark(holder);
    }
    return true;
}

std::vector<std::int32_t> chainOf(CheckRun& r, int p);

// The first blocks of every post the chains hold or that is kept where it lies.
std::vector<char> postBlocks(CheckRun& r) {
    std::vector<char> posts(r.words.size(), 0);
    for (int p = 1; p <= r.nParts; ++p) {
        for (std::int32_t post : chainOf(r, p)) posts.at(static_cast<std::size_t>(post)) = 1;
    }
    for (std::int32_t post : r.keptInPlace) posts.at(static_cast<std::size_t>(post)) = 1;
    return posts;
}

// Takes the cut-off continuation blocks of `post` back into its chain, which is at hand in
// `chain`; `cutOff` holds them in rising block order. True when it took any.
bool rejoinCutOffBlocks(CheckRun& r, std::int32_t post, const std::vector<std::int32_t>& cutOff,
                        std::vector<std::int32_t>& chain) {
    std::set<std::int32_t> named;  // blocks another cut-off block of the post links to
    for (std::int32_t b : cutOff) named.insert(r.w(b, 3));
    bool took = false;
    // A run whose own last link names a block of the chain goes back before that block.
    for (std::int32_t first : cutOff) {
        if (named.count(first) != 0 || !isCutOffContinuation(r, first, post)) continue;
        std::int32_t end = first;
        for (int k = 0; k < kMaxContinuationBlocks && isCutOffContinuation(r, r.w(end, 3), post); ++k) end = r.w(end, 3);
        const auto follower = std::find(chain.begin() + 1, chain.end(), r.w(end, 3));
        if (follower == chain.end()) continue;
        std::vector<std::int32_t> joined(chain.begin(), follower);
        took = takeCutOffRun(r, post, joined.back(), first, *follower, joined) || took;
        joined.insert(joined.end(), follower, chain.end());
        chain = joined;
    }
    // The other runs go after the chain's end while the text lacks its end.
    for (std::int32_t first : cutOff) {
        if (holdsTextEnd(r, chain)) break;
        if (named.count(first) == 0) took = takeCutOffRun(r, post, chain.back(), first, 0, chain) || took;
    }
    return took;
}

// A damaged continuation link (one that names a part head, another post's block, a block past
// the end, the block itself, or 0) cuts a post's text, yet the blocks after the damage still
// name their post and link to each other: they go back into its chain in the order their own
// links give. A run whose last link names a block of the chain goes back before that block;
// the others go after the chain's end while the text lacks its end (in rising block order, as
// the store takes blocks for a text). A text whose end is at hand takes nothing more: blocks of
// an earlier version of it that a save stopped before freeing stay out and become free blocks.
// What stays cut is logged as text cut off; what came back as text joined again.
void rejoinContinuations(CheckRun& r) {
    std::map<std::int32_t, std::vector<std::int32_t>> cutOffByPost;
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (r.isPostSlot(r.w(b, 1)) && isCutOffContinuation(r, b, r.w(b, 1))) cutOffByPost[r.w(b, 1)].push_back(b);
    }
    std::set<std::int32_t> joined;
    if (!cutOffByPost.empty()) {
        const std::vector<char> posts = postBlocks(r);
        for (const auto& [post, cutOff] : cutOffByPost) {
            if (posts.at(static_cast<std::size_t>(post)) == 0) continue;
            std::vector<std::int32_t> chain = textChainOf(r, post);
            if (rejoinCutOffBlocks(r, post, cutOff, chain)) joined.insert(post);
        }
    }
    auto logText = [&](std::int32_t post, const char* what) {
        if (r.owner(post) >= 1) logLine(r, r.title(r.owner(post)) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) + what);
    };
    for (std::int32_t post : r.cutTexts) {
        if (joined.count(post) == 0) logText(post, " overskydende tekst slettet");
    }
    for (std::int32_t post : joined) logText(post, " tekst sat sammen igen");
}

// The free list: a list that names anything but an unused free block of the file is dropped,
// and its blocks are freed again with the other unused blocks.
void checkFreeList(CheckRun& r) {
    std::vector<std::int32_t> taken;
    for (std::int32_t f = r.free; f > 0; f = r.w(f, 2)) {
        if (!r.isPostSlot(f) || r.owner(f) != kNotMet || !r.isFree(f)) {
            r.free = 0;
            for (std::int32_t b : taken) r.owner(b) = kNotMet;
            return;
        }
        r.owner(f) = 0;
        taken.push_back(f);
    }
}

// Blocks that nothing names become free blocks; those below the highest block in use go on the
// free list, the lowest first. last becomes the highest block in use.
void freeLostBlocks(CheckRun& r) {
    std::int32_t highestInUse = 0;
    for (std::int32_t b = r.last; b >= r.nParts + 2; --b) {
        if (r.owner(b) != kNotMet) {
            if (highestInUse == 0) highestInUse = b;
            continue;
        }
        // Above the highest block in use a free block may name anything: it is on no list.
        const bool listed = highestInUse != 0;
        if (r.isFree(b) && (!listed || r.w(b, 2) == r.free)) {
            if (listed) r.free = b;
            continue;
        }
        r.words.at(static_cast<std::size_t>(b)) = {0, r.free, 0, 0, 0, 0};
        r.freeShaped.at(static_cast<std::size_t>(b)) = 1;
        r.lostBlocks.push_back(b);
        if (listed) r.free = b;
    }
    r.newLast = std::max(highestInUse, r.nParts + 1);
}

// --- Sequence numbers and cross references -------------------------------------------------

// The posts of part p in chain order.
std::vector<std::int32_t> chainOf(CheckRun& r, int p) {
    std::vector<std::int32_t> posts;
    WalkGuard guard(r.last);
    for (std::int32_t b = r.w(p + 1, 1); r.belongsTo(b, p) && guard.visit(b); b = r.w(b, 1)) posts.push_back(b);
    return posts;
}

// Words 3, 5 and 6 of the header and of every part head are 0.
bool clearUnusedWords(CheckRun& r, std::int32_t b) {
    bool changed = false;
    for (int n : {3, 5, 6}) {
        if (r.w(b, n) != 0) {
            r.w(b, n) = 0;
            changed = true;
        }
    }
    return changed;
}

void checkSequence(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const std::int32_t head = p + 1;
    const std::int32_t endMarker = -(p + 1);
    if (r.w(head, 1) < 0 || (r.w(head, 1) == 0 && r.w(head, 2) != 0)) {
        r.w(head, 1) = 0;
        r.w(head, 2) = 0;
        r.mark(head);
    }
    if (clearUnusedWords(r, head) || r.w(head, 4) < 0) {
        r.w(head, 4) = std::max(r.w(head, 4), 0);
        r.mark(head);
    }
    std::int32_t prev = endMarker;
    std::int32_t n = 0;
    for (std::int32_t post : posts) {
        ++n;
        if (r.w(post, 2) != prev || r.w(post, 4) != n) {
            if (r.w(post, 4) != n) ++r.renumbered;
            r.w(post, 2) = prev;
            r.w(post, 4) = n;
            r.mark(post);
        }
        if (n > r.w(head, 4)) {
            r.w(head, 4) = n;
            r.mark(head);
        }
        prev = post;
    }
    if (posts.empty()) return;
    const std::int32_t lastPost = posts.back();
    if (r.w(lastPost, 1) != endMarker) {
        r.w(lastPost, 1) = endMarker;
        r.mark(lastPost);
    }
    if (r.w(head, 2) != lastPost) {
        r.w(head, 2) = lastPost;
        r.mark(head);
    }
}

// The part of the other group of a parent/child link, when it is a part of this file.
int linkedPart(const CheckRun& r, int p, bool parentOf) {
    const int link = p <= kMaxGroups ? r.form.group(p).groupLink : 0;
    const int other = parentOf ? link : -link;
    return other >= 1 && other <= r.nParts && other != p ? other : 0;
}

// Parents: a first-child link must name a post of the child part that names this parent;
// otherwise the parent has no first child until the children's runs give it one. (The child
// names the parent it was entered under, so the children decide.)
void checkParents(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const int childPart = linkedPart(r, p, true);
    if (childPart == 0) return;
    for (std::int32_t post : posts) {
        const std::int32_t child = r.w(post, 5);
        const bool linked = child > 0 && r.belongsTo(child, childPart) && r.w(child, 5) == post;
        if (!linked && (child != 0 || r.w(post, 6) != 0)) {
            r.w(post, 5) = 0;
            r.w(post, 6) = 0;
            r.mark(post);
        }
    }
}

void detachChild(CheckRun& r, int p, int parentPart, std::int32_t post) {
    if (r.errorLinePending) {
        logLine(r, "Fejl fundet ved datakontrol af databasen: " + r.name + ".vdb");
        r.errorLinePending = false;
    }
    logLine(r, r.title(p) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) +
                   " mister forbindelsen p\xE5 grund af forkert reference til " + r.title(parentPart));
    r.w(post, 5) = 0;
    r.w(post, 6) = 0;
    r.mark(post);
    ++r.detached;
}

// True when `wanted` lies in the run of posts naming `parent` that starts at posts[from].
bool runHolds(CheckRun& r, const std::vector<std::int32_t>& posts, std::size_t from, std::int32_t parent,
              std::int32_t wanted) {
    for (std::size_t k = from; k < posts.size() && r.w(posts[k], 5) == parent; ++k) {
        if (posts[k] == wanted) return true;
    }
    return false;
}

// Children: each run of posts naming one parent is numbered 1, 2, ...; the parent's first-child
// link names the run's first post and its count the run's length. A child whose parent is no
// post of the parent part, or whose parent's children lie elsewhere, loses the link.
void checkChildren(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const int parentPart = linkedPart(r, p, false);
    if (parentPart == 0) return;
    std::int32_t runParent = 0;
    std::int32_t n = 0;
    auto closeRun = [&] {
        if (n > 0 && r.belongsTo(runParent, parentPart) && r.w(runParent, 6) != n) {
            r.w(runParent, 6) = n;
            r.mark(runParent);
        }
    };
    for (std::size_t k = 0; k < posts.size(); ++k) {
        const std::int32_t post = posts[k];
        const std::int32_t parent = r.w(post, 5);
        if (parent != runParent) {
            closeRun();
            n = 0;
        }
        runParent = parent;
        if (parent == 0) {
            if (r.w(post, 6) != 0) {
                r.w(post, 6) = 0;
                r.mark(post);
            }
            continue;
        }
        if (!r.belongsTo(parent, parentPart)) {
            detachChild(r, p, parentPart, post);
            continue;
        }
        if (n == 0 && r.w(parent, 5) != post) {
            if (r.w(parent, 5) != 0 && !runHolds(r, posts, k, parent, r.w(parent, 5))) {
                detachChild(r, p, parentPart, post);
                continue;
            }
            r.w(parent, 5) = post;
            r.mark(parent);
        }
        ++n;
        if (r.w(post, 6) != n) {
            r.w(post, 6) = n;
            r.mark(post);
        }
    }
    closeRun();
}

// Every decision of the check, on the tables; nothing is written.
void analyse(CheckRun& r) {
    r.owner(1) = 0;
    r.headerWordsCleared = clearUnusedWords(r, 1);
    findPartsByEnd(r);
    findPartsOfRuns(r);
    r.tails.assign(static_cast<std::size_t>(r.nParts) + 1, 0);
    for (int p = 1; p <= r.nParts; ++p) r.owner(p + 1) = p;
    for (int p = 1; p <= r.nParts; ++p) walkChain(r, p, p + 1, r.w(p + 1, 1));
    rejoinChains(r);
    placeStrayRecords(r);
    rejoinContinuations(r);
    checkFreeList(r);
    freeLostBlocks(r);
    // The chains are final here: what follows changes no link that ends or moves one (a head
    // link below 0 becomes 0, a chain's last next becomes its end marker), so each part is
    // walked once for the three passes over its posts.
    std::vector<std::vector<std::int32_t>> chains(static_cast<std::size_t>(r.nParts) + 1);
    for (int p = 1; p <= r.nParts; ++p) chains[static_cast<std::size_t>(p)] = chainOf(r, p);
    for (int p = 1; p <= r.nParts; ++p) checkSequence(r, p, chains[static_cast<std::size_t>(p)]);
    if (!r.projectBase) {
        for (int p = 1; p <= r.nParts; ++p) checkParents(r, p, chains[static_cast<std::size_t>(p)]);
        for (int p = 1; p <= r.nParts; ++p) checkChildren(r, p, chains[static_cast<std::size_t>(p)]);
    }
}

// Prepares a run for the file: tables read, level found, everything decided.
Status runAnalysis(const BlockStore& blocks, CheckRun& r) {
    std::string partOneHeadText;
    Status s = readTables(blocks, r, partOneHeadText);
    if (!s.ok()) return s;
    r.level = formatLevelOfHeadText(partOneHeadText);
    r.storedFree = r.w(1, 2);
    r.storedLast = r.w(1, 4);
    r.free = r.storedFree > 0 ? r.storedFree : 0;
    analyse(r);
    return s;
}

// --- Writing -------------------------------------------------------------------------------

// A failed write of the repair: the verdict says the file keeps errors.
struct WriteOutcome {
    bool failed = false;
    int status = 0;
};

bool isReadOnlyStatus(int status) {
    return status == 47 || status == EROFS || status == EACCES || status == EPERM || status == EBADF;
}

// The text of a level-1 post without its first `count` values and their NULs (blanks after).
std::string withoutLeadingValues(const std::string& text, int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t nul = text.find(kNul, at);
        if (nul == std::string::npos) break;
        at = nul + 1;
    }
    return text.substr(at) + std::string(at, ' ');
}

void reportReadFailure(const Status& s) { IOSTAT_ERROR(unit::kDatabase, s.ioStatus(), "DataCheck"); }

// A level-1 post of part p without its first `leading` values, over its whole text: the post's
// block and its continuation blocks are read, and their texts written back shifted.
void stripLeadingValues(const BlockStore& blocks, CheckRun& r, int p, std::int32_t post, int leading,
                        WriteOutcome& outcome) {
    std::vector<std::int32_t> chain = {post};
    for (std::int32_t c = r.w(post, 3); r.belongsTo(c, p) && chain.size() <= kMaxContinuationBlocks; c = r.w(c, 3)) {
        chain.push_back(c);
    }
    std::vector<RecordBlock> chainBlocks(chain.size());
    std::string text;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        Status s = blocks.read(chain[k], chainBlocks[k]);
        if (!s.ok()) {
            reportReadFailure(s);
            return;
        }
        text += chainBlocks[k].textView();
    }
    const std::string stripped = withoutLeadingValues(text, leading);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        chainBlocks[k].setText(std::string_view(stripped).substr(k * kBlockTextSize, kBlockTextSize));
        Status s = blocks.write(chain[k], chainBlocks[k]);
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
}

// Level 1 to level 2: the part heads lose their "???" texts (part 1's first, which makes the file
// level 2), then the posts lose their leading "Auto" and "X" values, each over its whole text.
// This is done on a new version of the file (see writeNewVersion): a check stopped half-way
// leaves the file at level 1 as it was.
void convertLevelOne(const BlockStore& blocks, CheckRun& r, WriteOutcome& outcome) {
    RecordBlock block;
    for (int p = 1; p <= r.nParts; ++p) {
        Status s = blocks.read(p + 1, block);
        if (!s.ok()) {
            reportReadFailure(s);
            continue;
        }
        std::string text(block.textView());
        const std::size_t marks = text.find("???");
        if (marks == std::string::npos) continue;
        text.replace(marks, std::string::npos, text.size() - marks, ' ');
        block.setText(text);
        s = blocks.write(p + 1, block);
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
    if (r.projectBase) return;
    for (int p = 1; p <= r.nParts; ++p) {
        const int leading = leadingComputedFields(r.form, p);
        if (leading == 0) continue;
        for (std::int32_t post : chainOf(r, p)) stripLeadingValues(blocks, r, p, post, leading, outcome);
    }
}

// The words of every marked block, written over the block's words; the text stays.
void rewriteMarkedBlocks(const BlockStore& blocks, CheckRun& r, WriteOutcome& outcome) {
    RecordBlock block;
    for (std::int32_t b = 2; b <= r.last && !outcome.failed; ++b) {
        if (!r.marked(b)) continue;
        Status s = blocks.read(b, block);
        if (s.ok()) {
            block.words = r.words.at(static_cast<std::size_t>(b));
            s = blocks.write(b, block);
        }
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
}

// Writes every repair decided: the level-1 texts, the lost blocks, the header, the words of the
// marked blocks, then syncs. False when a lost block or the header could not be written (the
// file then keeps errors the check cannot name); a failed rewrite of words goes to outcome.
bool writeRepairs(OpenDatabase& db, CheckRun& r, WriteOutcome& outcome) {
    const BlockStore blocks = databaseBlocks(db);
    if (r.level == 1) convertLevelOne(blocks, r, outcome);
    for (std::int32_t b : r.lostBlocks) {
        if (!blocks.write(b, makeFreeBlock(r.w(b, 2))).ok()) return false;
    }
    RecordBlock header = db.header;
    header.free() = r.free;
    header.last() = r.newLast;
    for (int n : {3, 5, 6}) header.word(n) = 0;
    const bool headerChanged = r.free != r.storedFree || r.newLast != r.storedLast || r.headerWordsCleared;
    if (headerChanged && !blocks.write(1, header).ok()) return false;
    rewriteMarkedBlocks(blocks, r, outcome);
    if (!outcome.failed) {
        const Status synced = syncDatabase(db);
        if (!synced.ok()) outcome = {true, synced.ioStatus()};
    }
    db.header = header;
    return true;
}

// A level-1 file is converted as a whole: the repairs are written to a copy of it, which then
// replaces it in one rename. Until that rename the file is the level-1 file as it was, so a
// check stopped at any point converts it from the start the next time (a level-2 file whose
// posts still hold their leading values would show every value in the wrong field). False as
// writeRepairs; a failure before the rename leaves the file as it was and goes to outcome.
bool writeNewVersion(StoreState& store, const std::string& folder, const std::string& name, CheckRun& r,
                     WriteOutcome& outcome) {
    FileOperations& files = *store.fileOps;
    const std::string database = store.database.path;
    const std::string newVersion = siblingFileName(folder, name, kNewVersionExtension);
    OpenDatabase copy;
    copy.header = store.database.header;
    Status s = files.copyFile(database, newVersion);
    if (s.ok()) s = store.fileSystem->open(newVersion, OpenMode::ReadWrite, copy.file);
    bool written = true;
    if (s.ok()) {
        written = writeRepairs(copy, r, outcome);
        s = copy.file->close();
    }
    // The store goes on with the new version at once, so that it is never taken for a file
    // someone else put in the database's place.
    if (written && !outcome.failed && s.ok()) s = replaceOpenDatabase(store, newVersion);
    if (!s.ok() && !outcome.failed) outcome = {true, s.ioStatus()};
    if (written && !outcome.failed) store.database.header = copy.header;
    if (!written || outcome.failed) {
        // The file is the level-1 file as it was; a copy left behind goes at the next check.
        files.removeFile(newVersion).ignoreError();
    }
    return written;
}

// The warnings and log lines of the analysis, in the order found. The renumbering is told of
// only when the repairs are made (`repairing`): a file that may not be changed keeps its numbers.
void reportFindings(StoreState& store, const CheckRun& r, bool repairing) {
    if (r.level == 1) WARN("Databasen " + r.name + " konverteres til version 2");
    for (const std::string& text : r.warnings) WARN(text);
    for (const auto& [p, count] : r.rejoined) {
        if (count > 0) WARN(rejoinedRecordsMessage(r.title(p), count));
    }
    for (const auto& [p, count] : r.placedAtEnd) {
        if (count > 0) WARN(recordsPlacedAtEndMessage(r.title(p), count));
    }
    if (!r.keptInPlace.empty()) WARN(recordsKeptInPlaceMessage(r.keptInPlace));
    if (store.log != nullptr) {
        for (const std::string& line : r.logLines) store.log->writeLine(line);
    }
    if (r.detached > 0) {
        WARN("Forkerte forbindelser mellem posterne er fjernet - detailler ses i logfilen " +
             (store.log != nullptr ? store.log->path() : std::string()));
    }
    if (repairing && r.renumbered > 0) {
        if (store.log != nullptr) store.log->writeLine(" Databasen omnummereres (L\xF8" "be nr.)");
        WARN("DataCheck - Databasen " + r.name + " omnummereres (L\xF8" "be nr.)");
    }
}

// Opens the file for the check: for update, or, when the user may not change it, for reading
// (its repairs are then refused). The file open for update under this name is used as it is; one
// open for reading is opened again, as another program that held it may have let it go.
bool openForCheck(StoreState& store, const std::string& name, bool projectBase) {
    OpenDatabase& db = store.database;
    if (db.isOpen && (!sameText(db.openName, name) || db.readOnly)) closeBase(store);
    if (db.isOpen || openBase(store, unit::kDatabase, name, projectBase, "O", false)) return true;
    // Only EACCES and EROFS: a refusal that is no I/O error leaves the status word at 1.
    const int refused = store.ioStatus;
    return (refused == EACCES || refused == EROFS) && openBase(store, unit::kDatabase, name, projectBase, "R", false);
}

// Ends the check: verdict in the status text, file closed.
void finishCheck(StoreState& store, const std::string& verdict) {
    if (store.statusLine != nullptr) store.statusLine->showStatus(verdict);
    closeBase(store);
}

}  // namespace

Status analyseWholeFile(const BlockStore& blocks, const FormDefinition& form, bool projectBase, bool& whole,
                        std::vector<std::int32_t>& postCounts) {
    CheckRun r(form, projectBase, "", blocks.nParts(), blocks.last());
    Status s = runAnalysis(blocks, r);
    if (!s.ok()) return s;
    whole = !r.needsWrites() && r.warnings.empty() && r.logLines.empty();
    postCounts.clear();
    for (int p = 1; p <= r.nParts; ++p) postCounts.push_back(static_cast<std::int32_t>(chainOf(r, p).size()));
    return s;
}

bool dataCheck(StoreState& store, const std::string& name) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    const std::string shownName(trimRight(name));
    const std::string prefix = "Databasen " + shownName;
    const std::string cannotOpen = "Jeg kan ikke \xE5" "bne Databasen " + shownName + " - (strukturfejl)";
    const std::string cannotRead = "Jeg kan ikke l\xE6se databasen " + shownName + " - kald p\xE5 hj\xE6lp";
    if (store.statusLine != nullptr) store.statusLine->showStatus(prefix + " kontrolleres");

    const bool projectBase = sameText(name, host.projectBaseName());
    if (!openForCheck(store, name, projectBase)) {
        // Another program writes the file and keeps it whole meanwhile; it is checked when it is
        // chosen again after that program has closed it. The opening for entry tells the user.
        if (store.ioStatus == kFileInUseStatus) {
            if (store.statusLine != nullptr) store.statusLine->showStatus(prefix + " er i brug af et andet program");
            return true;
        }
        WARN(cannotOpen);
        return false;
    }
    const std::string folder = projectBase ? host.startFolder() : host.dataFolder();
    removeLeftoverFiles(*store.fileOps, folder, name);
    // The size now, not at the open: posts appended since then lie beyond the size taken then. A
    // size that cannot be read is no check: with the size of the open, links to those posts
    // would look like damage and be cut.
    std::int64_t size = db.fileSize;
    if (db.file && !db.file->size(size).ok()) {
        WARN(cannotRead);
        closeBase(store);
        return false;
    }
    const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(size / kBlockSize, INT32_MAX));
    if (last <= db.header.nParts()) {
        closeBase(store);
        WARN(cannotOpen);
        return false;
    }
    db.header.last() = last;
    const BlockStore blocks = databaseBlocks(db);
    CheckRun r(host.form(), projectBase, shownName, db.header.nParts(), last);
    if (!runAnalysis(blocks, r).ok()) {
        // Not checked is no success: the callers stop on false.
        WARN(cannotRead);
        closeBase(store);
        return false;
    }
    const std::string unrepaired = prefix + " indeholder fejl, der ikke kunne repareres";
    const std::string readOnly = prefix + " er skrivebeskyttet og kan ikke repareres";
    // A file whose damaged part head the open has just set right is no file to approve.
    const std::string whole = prefix + (db.repairedAtOpen ? " er repareret" : " er godkendt");
    if (!r.needsWrites() || db.readOnly) {
        reportFindings(store, r, false);
        if (r.needsWrites()) WARN(readOnly);
        finishCheck(store, r.needsWrites() ? unrepaired : whole);
        return true;
    }
    // No repair without the copy of the file as it was: a repair that went wrong could not be
    // undone. The file is left as it is, and the user is told so instead of the repairs that
    // would have been made.
    const Status kept = backupDatabase(*store.fileOps, folder, name);
    if (!kept.ok()) {
        WARN(kept.message() + "\r" + prefix + " skal rettes, men er derfor ikke rettet: den er ladt, som den var.");
        finishCheck(store, unrepaired);
        return true;
    }
    reportFindings(store, r, true);

    WriteOutcome outcome;
    const bool written = r.level == 1 ? writeNewVersion(store, folder, name, r, outcome) : writeRepairs(db, r, outcome);
    if (!written) {
        WARN("Jeg kan ikke reparere databasen - kald p\xE5 hj\xE6lp");
        closeBase(store);
        return false;
    }
    std::string verdict = whole;
    if (outcome.failed) {
        WARN(isReadOnlyStatus(outcome.status) ? readOnly : std::string("Skrivefejl under reparationen"));
        verdict = unrepaired;
    } else if (std::find(r.marks.begin(), r.marks.end(), 1) != r.marks.end()) {
        WARN("DataCheck - gennemf\xF8rt med rettelser");
        verdict = prefix + " er repareret";
    }
    finishCheck(store, verdict);
    if (r.level == 1 && !outcome.failed) db.formatLevel = 2;
    return true;
}

bool DATACHECK(const std::string& name) { return dataCheck(storeState(), name); }

}  // namespace vurn
