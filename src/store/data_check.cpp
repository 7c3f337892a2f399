#include "store/data_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>

#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/field_packing.h"

namespace vurn {
namespace {

constexpr std::int32_t kNotMet = -1;

// A link that could not be followed: the chain of `part` ends at `holder` (its head or a post),
// which named `badLink`.
struct CutPoint {
    int part;
    std::int32_t holder;
    std::int32_t badLink;
};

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

    std::int32_t storedFree = 0;       // the header's free and last as the file holds them
    std::int32_t storedLast = 0;
    std::int32_t free = 0;             // the header's free and last as they become
    std::int32_t newLast = 0;
    std::vector<CutPoint> cuts;        // chains cut by the walks, in the order met
    std::vector<std::int32_t> lostBlocks;  // blocks to be written as free blocks
    Notices warnings;                  // to show, in the order met
    std::vector<std::string> logLines; // to write to the log, in the order met
    bool errorLinePending = true;      // the heading line of the reference errors is still to come
    int detached = 0;                  // children whose wrong parent reference was removed

    std::int32_t& w(std::int32_t b, int n) { return words.at(static_cast<std::size_t>(b)).at(static_cast<std::size_t>(n - 1)); }
    std::int32_t& owner(std::int32_t b) { return owners.at(static_cast<std::size_t>(b)); }
    void mark(std::int32_t b) { marks.at(static_cast<std::size_t>(b)) = 1; }
    bool marked(std::int32_t b) const { return marks.at(static_cast<std::size_t>(b)) != 0; }
    bool isFree(std::int32_t b) const { return freeShaped.at(static_cast<std::size_t>(b)) != 0; }
    bool isPostSlot(std::int32_t b) const { return b > nParts + 1 && b <= last; }
    bool belongsTo(std::int32_t b, int part) { return isPostSlot(b) && owner(b) == part; }
    std::string title(int part) const {
        return part >= 1 && part <= kMaxGroups ? std::string(trimRight(form.group(part).groupTitle)) : std::string();
    }
    bool needsWrites() const {
        if (level == 1 || !lostBlocks.empty() || free != storedFree || newLast != storedLast) return true;
        for (char m : marks) {
            if (m != 0) return true;
        }
        return false;
    }
};

// The pieces of a log line follow one blank.
void logLine(CheckRun& r, const std::string& text) { r.logLines.push_back(" " + text); }

std::string seqText(std::int32_t seq) { return decimal(seq); }

// --- Reading -------------------------------------------------------------------------------

// Blocks read at a time by the pass over the file (1 MiB).
constexpr std::int32_t kBlocksPerRead = 2048;

// Reads the words of blocks 1..last (and block 2's text, for the format level), in one pass.
Status readTables(const BlockStore& blocks, CheckRun& r, std::string& partOneHeadText) {
    const auto size = static_cast<std::size_t>(r.last) + 1;
    r.words.assign(size, {});
    r.owners.assign(size, kNotMet);
    r.marks.assign(size, 0);
    r.freeShaped.assign(size, 0);
    std::vector<unsigned char> bytes;
    for (std::int32_t first = 1; first <= r.last; first += kBlocksPerRead) {
        const std::int32_t count = std::min(kBlocksPerRead, r.last - first + 1);
        Status s = blocks.readRange(first, count, bytes);
        if (!s.ok()) return s;
        for (std::int32_t k = 0; k < count; ++k) {
            const unsigned char* block = bytes.data() + static_cast<std::size_t>(k) * kBlockSize;
            const auto b = static_cast<std::size_t>(first + k);
            r.words[b] = decodeWords(block);
            r.freeShaped[b] = hasFreeBlockShape(block) ? 1 : 0;
            if (b == 2) partOneHeadText.assign(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
        }
    }
    return Status::okStatus();
}

// --- The chains (the walk, continuations, joining cut chains again) ------------------------

// Follows the continuation chain of post `post` of part p, ending it at the last block that is
// a continuation of this post. Ten continuation blocks hold the last of the 5000 characters a
// post can have; a chain is never longer.
void walkContinuations(CheckRun& r, int p, std::int32_t post) {
    std::int32_t holder = post;
    std::int32_t c = r.w(post, 3);
    for (int k = 1; c > 0; ++k) {
        const bool continuation = k <= kMaxContinuationBlocks && r.isPostSlot(c) && r.owner(c) == kNotMet &&
                                  !r.isFree(c) && r.w(c, 2) == 0 && (r.w(c, 1) == 0 || r.w(c, 1) == post);
        if (!continuation) {
            r.w(holder, 3) = 0;
            r.mark(holder);
            logLine(r, r.title(p) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) + " overskydende tekst slettet");
            return;
        }
        r.owner(c) = p;
        if (r.w(c, 1) == 0) {
            r.w(c, 1) = post;
            r.mark(c);
        }
        holder = c;
        c = r.w(c, 3);
    }
}

// Walks part p's chain from `post`, which `holder` (the part head or a post) names in word 1.
// A link that names no post of the part ends the chain: it is noted as a cut point and the
// holder's link becomes the end (0 for a head, -(p+1) for a post).
void walkChain(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const std::int32_t head = p + 1;
    while (post > 0) {
        const bool usable = r.isPostSlot(post) && r.owner(post) == kNotMet && !r.isFree(post);
        if (!usable) {
            if (r.isPostSlot(post) && r.owner(post) == p) r.warnings.emplace_back("Uendelig l\xF8kke i Databasen - afsk\xE6res");
            r.cuts.push_back({p, holder, post});
            r.w(holder, 1) = holder == head ? 0 : -(p + 1);
            r.mark(holder);
            return;
        }
        r.owner(post) = p;
        walkContinuations(r, p, post);
        holder = post;
        post = r.w(post, 1);
    }
}

// Joins each cut chain to the post that should follow it: a post that no chain reached and
// whose prev names the cut post (or the part's end marker, for a cut at the head), or else the
// block the broken link named.
void joinCutChains(CheckRun& r) {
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
    for (std::size_t i = 0; i < r.cuts.size(); ++i) {
        const CutPoint cut = r.cuts[i];
        const bool atHead = cut.holder == cut.part + 1;
        std::int32_t next = successor(atHead ? -(cut.part + 1) : cut.holder);
        if (next == 0 && cut.badLink != 0) next = successor(cut.badLink);
        if (next == 0) continue;
        r.w(cut.holder, 1) = next;
        walkChain(r, cut.part, cut.holder, next);
    }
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

void checkSequence(CheckRun& r, int p) {
    const std::int32_t head = p + 1;
    const std::int32_t endMarker = -(p + 1);
    if (r.w(head, 1) < 0 || (r.w(head, 1) == 0 && r.w(head, 2) != 0)) {
        r.w(head, 1) = 0;
        r.w(head, 2) = 0;
        r.mark(head);
    }
    const std::vector<std::int32_t> posts = chainOf(r, p);
    std::int32_t prev = endMarker;
    std::int32_t n = 0;
    for (std::int32_t post : posts) {
        ++n;
        if (r.w(post, 2) != prev || r.w(post, 4) != n) {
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
void checkParents(CheckRun& r, int p) {
    const int childPart = linkedPart(r, p, true);
    if (childPart == 0) return;
    for (std::int32_t post : chainOf(r, p)) {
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
void checkChildren(CheckRun& r, int p) {
    const int parentPart = linkedPart(r, p, false);
    if (parentPart == 0) return;
    const std::vector<std::int32_t> posts = chainOf(r, p);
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
    for (int p = 1; p <= r.nParts; ++p) {
        r.owner(p + 1) = p;
        walkChain(r, p, p + 1, r.w(p + 1, 1));
    }
    joinCutChains(r);
    checkFreeList(r);
    freeLostBlocks(r);
    for (int p = 1; p <= r.nParts; ++p) checkSequence(r, p);
    if (!r.projectBase) {
        for (int p = 1; p <= r.nParts; ++p) checkParents(r, p);
        for (int p = 1; p <= r.nParts; ++p) checkChildren(r, p);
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
// Heads first: a check stopped half-way then leaves some posts with their leading values at
// level 2 (shown one field on, nothing lost); the other order would let the next check strip
// the posts already stripped a second time and lose their first values. The backup copy made
// before holds the file as it was.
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
    if ((r.free != r.storedFree || r.newLast != r.storedLast) && !blocks.write(1, header).ok()) return false;
    rewriteMarkedBlocks(blocks, r, outcome);
    if (!outcome.failed) {
        const Status synced = syncDatabase(db);
        if (!synced.ok()) outcome = {true, synced.ioStatus()};
    }
    db.header = header;
    return true;
}

// The warnings and log lines of the analysis, in the order found.
void reportFindings(StoreState& store, const CheckRun& r) {
    if (r.level == 1) WARN("Databasen " + r.name + " konverteres til version 2");
    for (const std::string& text : r.warnings) WARN(text);
    if (store.log != nullptr) {
        for (const std::string& line : r.logLines) store.log->writeLine(line);
    }
    if (r.detached > 0) {
        WARN("Forkerte forbindelser mellem posterne er fjernet - detailler ses i logfilen " +
             (store.log != nullptr ? store.log->path() : std::string()));
    }
}

// Opens the file for the check: for update, or, when the user may not change it, for reading
// (its repairs are then refused). The file open under this name is used as it is.
bool openForCheck(StoreState& store, const std::string& name, bool projectBase) {
    OpenDatabase& db = store.database;
    if (db.isOpen && !sameText(db.openName, name)) closeBase(store);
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
        WARN(cannotOpen);
        return false;
    }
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
    reportFindings(store, r);

    const std::string unrepaired = prefix + " indeholder fejl, der ikke kunne repareres";
    const std::string readOnly = prefix + " er skrivebeskyttet og kan ikke repareres";
    if (!r.needsWrites() || db.readOnly) {
        if (r.needsWrites()) WARN(readOnly);
        finishCheck(store, r.needsWrites() ? unrepaired : prefix + " er godkendt");
        return true;
    }
    const Status kept = backupDatabase(*store.fileOps, projectBase ? host.startFolder() : host.dataFolder(), name);
    if (!kept.ok()) WARN(kept.message());

    WriteOutcome outcome;
    if (!writeRepairs(db, r, outcome)) {
        WARN("Jeg kan ikke reparere databasen - kald p\xE5 hj\xE6lp");
        closeBase(store);
        return false;
    }
    std::string verdict = prefix + " er godkendt";
    if (outcome.failed) {
        WARN(isReadOnlyStatus(outcome.status) ? readOnly : std::string("Skrivefejl under reparationen"));
        verdict = unrepaired;
    } else if (std::find(r.marks.begin(), r.marks.end(), 1) != r.marks.end()) {
        WARN("DataCheck - gennemf\xF8rt med rettelser");
        verdict = prefix + " er repareret";
    }
    finishCheck(store, verdict);
    if (r.level == 1) db.formatLevel = 2;
    return true;
}

bool DATACHECK(const std::string& name) { return dataCheck(storeState(), name); }

}  // namespace vurn
