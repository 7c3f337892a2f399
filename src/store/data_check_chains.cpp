// The repairs of the chains in the whole-file check, on the tables only. In the order the check
// calls them:
//   walkChain            a part's chain from its head, taking each post its words confirm, with
//                        the post's continuation blocks; a link that skipped posts which still
//                        confirm each other goes back to the first of them; a link that names no
//                        post of the part ends the chain there and is noted as a cut point;
//   rejoinChains         a chain that ends early takes the unreached post whose prev names its
//                        tail (or the block the broken link named), and walks on;
//   placeStrayRecords    a record no chain reaches goes between the neighbours it names, else at
//                        the end of the part its words name, else is kept where it lies;
//   rejoinContinuations  continuation blocks a damaged link cut off go back into their post's
//                        text, in the order their own links give; what none can take is logged
//                        with the records that lost text;
//   checkFreeList        a free list that names anything but an unused free block is dropped;
//   freeLostBlocks       blocks nothing names become free blocks; last drops to the highest used.
// Relies on: partOfRun and partByEnd (data_check_runs.cpp), and on owner[b] being kNotMet for
// every block the walks have not taken. Every word changed is marked for rewriting.
// Example: household 5 in blocks 46 -> 47 -> 48 -> 49 whose block 48 names another post as its
// owner stays whole: 48 is still the second continuation of 46 (see walkContinuations).
#include "store/data_check_tables.h"

#include <set>

namespace vurn::whole_file_check {

namespace {

// True when the text of `chain` (a post's first block and its continuation blocks, in order)
// holds the end of its PostText: two NULs in a row, within a block or across two, or a first
// block that begins with the NUL of a post without values. A chain of ten continuation blocks
// holds all the 5000 characters a post can have.
bool holdsTextEnd(const CheckRun& r, const std::vector<std::int32_t>& chain) {
    if (chain.size() > kMaxContinuationBlocks) return true;
    const auto ends = [&](std::int32_t b) { return r.entry(b).textEnds; };
    if ((ends(chain.front()) & kStartsWithNul) != 0) return true;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if ((ends(chain[k]) & kHoldsEnd) != 0) return true;
        if (k + 1 < chain.size() && (ends(chain[k]) & kEndsWithNul) != 0 && (ends(chain[k + 1]) & kStartsWithNul) != 0) {
            return true;
        }
    }
    return false;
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

// Gives block c the words of a continuation block of `post`: its owner word names the post, its
// next continuation link stays, every other word is 0 (a continuation block has no prev, seq-# or
// cross reference, whatever a damaged word put there).
void makeContinuationOf(CheckRun& r, std::int32_t c, std::int32_t post) {
    std::array<std::int32_t, kBlockWordCount>& words = r.entry(c).words;
    const std::array<std::int32_t, kBlockWordCount> continuation = {post, 0, words[2], 0, 0, 0};
    if (words != continuation) {
        words = continuation;
        r.mark(c);
    }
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
            (r.w(c, 1) == post || (r.w(c, 2) == 0 && !r.has(c, kFreeText) &&
                                   !isReachedByItsPost(r, c)));
        if (!continuation) {
            r.w(holder, 3) = 0;
            r.mark(holder);
            r.cutTexts.push_back(post);
            return;
        }
        r.owner(c) = p;
        makeContinuationOf(r, c, post);
        holder = c;
        chain.push_back(c);
        c = r.w(c, 3);
    }
}

// The part a post's own words name: the part of its run of posts, else the end marker its next
// links reach, else its prev when that is an end marker (the first post of a part); 0 when they
// name none.
int partNamedBy(CheckRun& r, std::int32_t post) {
    const std::int32_t byRun = r.entry(post).partOfRun;
    if (byRun != 0) return byRun;
    const std::int32_t byEnd = r.entry(post).partByEnd;
    return byEnd != 0 ? byEnd : r.partOfMarker(r.w(post, 2));
}

// True when the post is the first post of another part q than p by two words that agree: its
// prev is q's end marker, and q's head names it as its first post. Reached from p's head, it is
// never taken into p, even when posts saved after it through p's damaged head link make its run
// look as much p's as q's:
//   the houses' head link := the first note, then three houses appended after the last note: the
//   notes stay notes, and the houses' chain starts again at the house whose prev is their marker.
bool isFirstPostOfOtherPart(CheckRun& r, int p, std::int32_t post) {
    const int byPrev = r.partOfMarker(r.w(post, 2));
    return byPrev != 0 && byPrev != p && r.w(byPrev + 1, 1) == post;
}

// True when `holder` is the post p's head names as its last, and the next links from `post`, which
// holder names, end at another part's end marker: the posts after p's last post were saved into
// another part through its damaged head link, and go there:
//   the houses' head link := the first note, then three houses appended after the last note:
//   the notes' head names that note as its last, and the new houses' next links end at the
//   houses' end marker: the new houses go to the end of the houses.
bool followsLastPostIntoOtherPart(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const int byEnd = r.isPostSlot(post) ? r.entry(post).partByEnd : 0;
    return holder == r.w(p + 1, 2) && byEnd != 0 && byEnd != p;
}

// True when the post's own words name another part than p: the first post of another part, by
// its prev and that part's head, is never reached from p's head, nor are the posts after p's last
// post whose next links end in another part; its run of posts belongs to another
// part (a damaged prev that names the tail of another part's chain does not take it there);
// or, when no run decides it and its prev does not confirm the link from holder, its next
// links end at another part's end marker, or, reached from a part head, its prev is another
// part's end marker (it is that part's first post). A damaged link then never moves one
// part's records into another.
bool belongsElsewhere(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const bool fromHead = holder == p + 1;
    const std::int32_t byRun = r.entry(post).partOfRun;
    if (fromHead && byRun != p && isFirstPostOfOtherPart(r, p, post)) return true;
    if (!fromHead && byRun != p && followsLastPostIntoOtherPart(r, p, holder, post)) return true;
    if (byRun != 0) return byRun != p;
    if (r.w(post, 2) == (fromHead ? -(p + 1) : holder)) return false;
    const std::int32_t byEnd = r.entry(post).partByEnd;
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

// True when block b has a continuation block's words where a post has its prev and seq-# (both
// 0; a post's prev is never 0 and its seq-# at least 1) and a block that is no free block names
// it as its next continuation. Whatever its owner word says, it is a piece of a text, not a
// post; a next that names it was damaged:
//   person 10's next := household 5's first continuation block, whose owner word := 0: the
//   block stays in household 5's text, and person 10's chain goes on at person 11.
// The blocks that continuation links name are found on the first block that needs it: a sound
// file has none.
bool isNamedAsContinuation(CheckRun& r, std::int32_t b) {
    if (r.w(b, 2) != 0 || r.w(b, 4) != 0) return false;
    if (r.namedByTextLink.empty()) {
        r.namedByTextLink.assign(r.blocks.size(), 0);
        for (std::int32_t source = r.nParts + 2; source <= r.last; ++source) {
            const std::int32_t named = r.w(source, 3);
            if (r.isPostSlot(named) && named != source && !r.isFree(source) && !r.has(source, kFreeText)) {
                r.namedByTextLink[static_cast<std::size_t>(named)] = 1;
            }
        }
    }
    return r.namedByTextLink[r.at(b)] != 0;
}

// The first of the posts a damaged next link skipped, 0 when it skipped none. `holder` (part p's
// head or a post) names `post`, whose prev does not name holder back, while the posts that
// followed holder before the damage still confirm each other: the first of them names holder in
// prev (the part's end marker, after the head), and their next and prev links join it to `post`
// in one run. The link, not they, was damaged:
//   persons 50 -> 51 -> ... -> 102 -> 103, person 50's next := 103: 103's prev names 102, and
//   51, whose prev names 50, begins the run 51 ... 102 -> 103: 51 follows 50 again, and 103
//   follows 102.
// After the head, the part's first post by its own prev is enough (see the end).
// The posts are sorted by prev on first need: in a sound file every next is confirmed.
std::int32_t skippedRunStart(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const bool fromHead = holder == p + 1;
    const std::int32_t expectedPrev = fromHead ? -(p + 1) : holder;
    if (!r.isPostSlot(post) || r.w(post, 2) == expectedPrev || (!fromHead && !r.has(post, kJoinedToPrev))) return 0;
    if (r.postsByPrev.empty()) {
        for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
            if (r.has(b, kPostShaped)) r.postsByPrev.emplace_back(r.w(b, 2), b);
        }
        std::sort(r.postsByPrev.begin(), r.postsByPrev.end());
    }
    const std::int32_t run = r.runRootOf(post);
    const auto first = std::lower_bound(r.postsByPrev.begin(), r.postsByPrev.end(), std::pair{expectedPrev, 0});
    std::int32_t firstOfPart = 0;  // after the head: the one post of the part whose prev is its end marker
    int firstsOfPart = 0;
    for (auto at = first; at != r.postsByPrev.end() && at->first == expectedPrev; ++at) {
        const std::int32_t candidate = at->second;
        if (candidate == post || r.owner(candidate) != kNotMet) continue;
        if (r.runRootOf(candidate) == run) return candidate;
        if (partNamedBy(r, candidate) == p) {
            firstOfPart = candidate;
            ++firstsOfPart;
        }
    }
    // A head's link that names a post whose prev does not name the part's end marker, while one
    // post of the part does: that post is the part's first, even when another damaged link
    // parts it from the post the head names.
    return fromHead && firstsOfPart == 1 ? firstOfPart : 0;
}

// The posts from `first` along next up to `end` (not counted), bounded by the file's blocks.
int postsUpTo(CheckRun& r, std::int32_t first, std::int32_t end) {
    int count = 0;
    for (std::int32_t b = first; b != end && r.isPostSlot(b) && count < r.last; b = r.w(b, 1)) ++count;
    return count;
}

}  // namespace

// Walks part p's chain from `post`, which `holder` (the part head or a post) names in word 1.
// A link that skipped a run of posts that still confirm each other goes back to the first of
// them (skippedRunStart). A link that names no post of the part ends the chain: it is noted as a
// cut point and the holder's link becomes the end (0 for a head, -(p+1) for a post). The part's
// tail is where the walk ends. Returns the number of posts the walk took into the part.
int walkChain(CheckRun& r, int p, std::int32_t holder, std::int32_t post) {
    const std::int32_t head = p + 1;
    int taken = 0;
    // While the walk keeps to the road the links took as read, the post kFetchAhead further on
    // is asked of memory now: the posts lie anywhere in the file. The first walk of a part (from
    // its head, before the part has a tail) finds the road in the part's chain (RoadsAhead): each
    // post it takes is written over a place of the road it has passed, as it passes one for each
    // post while it keeps to the road; what is left of the road where the walk leaves it goes.
    // A later walk adds to the chain's end.
    constexpr std::size_t kFetchAhead = 12;
    std::vector<std::int32_t>& chain = r.chains.at(static_cast<std::size_t>(p));
    std::size_t kept = r.tails.at(static_cast<std::size_t>(p)) == 0 ? 0 : chain.size();  // chain[0, kept): the chain
    std::size_t onRoad = kept;  // chain[onRoad, size): the road ahead
    while (post > 0) {
        if (const std::int32_t skipped = skippedRunStart(r, p, holder, post); skipped != 0) {
            r.rejoined[p] += postsUpTo(r, skipped, post);
            r.w(holder, 1) = skipped;
            r.mark(holder);
            post = skipped;
        }
        if (onRoad < chain.size() && chain[onRoad] == post) {
            if (onRoad + kFetchAhead < chain.size()) __builtin_prefetch(&r.blocks[static_cast<std::size_t>(chain[onRoad + kFetchAhead])]);
            ++onRoad;
        } else {
            chain.resize(kept);
            onRoad = kept;
        }
        const bool usable = r.isPostSlot(post) && r.owner(post) == kNotMet && !r.isFree(post) &&
                            !r.entry(post).wordsAllZero() && !isContinuationOfItsPost(r, post) &&
                            !isNamedAsContinuation(r, post) && !belongsElsewhere(r, p, holder, post);
        if (!usable) {
            if (r.isPostSlot(post) && r.owner(post) == p) r.warnings.emplace_back("Uendelig l\xF8kke i Databasen - afsk\xE6res");
            r.cuts.push_back({p, holder, post});
            r.w(holder, 1) = holder == head ? 0 : -(p + 1);
            r.mark(holder);
            break;
        }
        r.owner(post) = p;
        r.entry(post).flags |= kChainPost;
        if (kept < chain.size()) {
            chain[kept] = post;
        } else {
            chain.push_back(post);
        }
        ++kept;
        ++taken;
        walkContinuations(r, p, post);
        holder = post;
        post = r.w(post, 1);
    }
    chain.resize(kept);
    r.tails.at(static_cast<std::size_t>(p)) = holder;
    return taken;
}

namespace {

// Links post `next` after the tail of part p and walks on from it; the number of posts taken.
int appendToPart(CheckRun& r, int p, std::int32_t next) {
    const std::int32_t tail = r.tails.at(static_cast<std::size_t>(p));
    r.w(tail, 1) = next;
    r.mark(tail);
    return walkChain(r, p, tail, next);
}

}  // namespace

// The post slots the walks from the part heads did not reach, in rising order. The stages after
// the walks look for their blocks only among these, each asking whether a block is still unmet:
// a block once met stays met (the stages only take unmet blocks in), so the table is gone
// through once for all of them, not once by each. In a sound file the list holds only its free
// blocks.
void findUnreached(CheckRun& r) {
    r.unreached.clear();
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        if (r.owner(b) == kNotMet) r.unreached.push_back(b);
    }
}

// Rejoins each chain that ends before its part's last record. A chain ends early when a next
// link is cut, 0 or negative, or a head's link is 0 or negative, yet the posts after the break
// are whole and still name their predecessor in prev. The tail of each part takes the post no
// chain reached whose prev names the tail (or the part's end marker, for an empty chain), or
// else whose prev names the block the broken link named (a post destroyed in between).
void rejoinChains(CheckRun& r) {
    std::multimap<std::int32_t, std::int32_t> unreachedByPrev;
    for (std::int32_t b : r.unreached) {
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

namespace {

// A block no chain reaches that holds a record: its words are those of a post's first block (a
// sequence number, and two of these three: a next that names a post or an end marker, a prev
// that does, a continuation link that is 0 or names a post block; the third may be damaged),
// and its text is no free block's.
bool isStrayRecord(CheckRun& r, std::int32_t b) {
    if (r.owner(b) != kNotMet || r.has(b, kFreeText)) return false;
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
    if (holder != p + 1 && !r.has(holder, kChainPost)) return false;  // a continuation block holds no next
    const std::int32_t next = r.w(b, 1);
    const bool nextInPart = next == -(p + 1) ? r.w(holder, 1) <= 0 : r.isPostSlot(next) && r.owner(next) == p;
    if (!nextInPart || r.w(holder, 1) != (next < 0 ? r.w(holder, 1) : next)) return false;
    r.w(holder, 1) = b;
    r.mark(holder);
    r.owner(b) = p;
    r.entry(b).flags |= kChainPost;
    // In the part's chain right after its holder (first, after the head); a holder that is no
    // post of the chain leaves b out of it, as it leaves it out of the links from the head.
    std::vector<std::int32_t>& chain = r.chains.at(static_cast<std::size_t>(p));
    if (holder == p + 1) {
        chain.insert(chain.begin(), b);
    } else if (const auto at = std::find(chain.begin(), chain.end(), holder); at != chain.end()) {
        chain.insert(at + 1, b);
    }
    walkContinuations(r, p, b);
    if (r.tails.at(static_cast<std::size_t>(p)) == holder) r.tails.at(static_cast<std::size_t>(p)) = b;
    ++r.rejoined[p];
    return true;
}

}  // namespace

// Records that no chain reaches are never overwritten: one that names two neighbours of a chain
// goes back between them; any other goes back at the end of the part its words name (in the
// order of their sequence numbers; a run of them linked by next keeps its order), and one that
// names no part is kept where it lies and listed.
void placeStrayRecords(CheckRun& r) {
    std::vector<std::pair<std::int32_t, std::int32_t>> strays;  // (seq-#, block)
    for (std::int32_t b : r.unreached) {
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

namespace {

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
        makeContinuationOf(r, c, post);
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

// The first blocks of every post the chains hold (as the walks took them in) or that is kept
// where it lies.
std::vector<char> postBlocks(CheckRun& r) {
    std::vector<char> posts(r.blocks.size(), 0);
    for (int p = 1; p <= r.nParts; ++p) {
        for (std::int32_t post : r.chains.at(static_cast<std::size_t>(p))) posts.at(static_cast<std::size_t>(post)) = 1;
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

// A block no chain took that has a continuation block's words (all 0 but its owner word and its
// next continuation link) and is no free block: a continuation block whose owner word was damaged.
bool isOrphanedContinuation(CheckRun& r, std::int32_t b) {
    const std::array<std::int32_t, kBlockWordCount>& words = r.entry(b).words;
    return r.owner(b) == kNotMet && !r.isFree(b) && !r.has(b, kFreeText) && words[1] == 0 && words[3] == 0 &&
           words[4] == 0 && words[5] == 0;
}

// The post whose text block b is (b itself, or the post its owner word names), when b is a
// block of a post's text in a part's chain; 0 otherwise.
std::int32_t postOfTextBlock(CheckRun& r, std::int32_t b) {
    if (!r.isPostSlot(b) || r.owner(b) < 1) return 0;
    if (r.has(b, kChainPost)) return b;
    const std::int32_t post = r.w(b, 1);
    return r.isPostSlot(post) && r.has(post, kChainPost) && r.owner(post) == r.owner(b) ? post : 0;
}

// Takes orphaned continuation block b into the text chain of a post, when the chain can have it:
// b's own next continuation link names a continuation block of the chain (b goes back right
// before it), or else b lies right after the chain's last block in the file while the text lacks
// its end (b goes back at the end, whatever its owner word names: the post it names, whose text
// holds its end or took its own blocks back already, cannot have it). True when it did.
//   household 5 in blocks 46 -> 47 -> 48 -> 49, block 48's next continuation := 0 and block 49's
//   owner word := 6: 49 goes back after 48.
bool takeOrphanedContinuation(CheckRun& r, std::int32_t b, std::set<std::int32_t>& joined) {
    std::int32_t post = 0;
    std::int32_t holder = 0;
    const std::int32_t next = r.w(b, 3);
    if (const std::int32_t byLink = next != b ? postOfTextBlock(r, next) : 0; byLink != 0 && byLink != next) {
        const std::vector<std::int32_t> chain = textChainOf(r, byLink);
        const auto at = std::find(chain.begin() + 1, chain.end(), next);
        if (at == chain.end() || chain.size() > kMaxContinuationBlocks) return false;
        post = byLink;
        holder = *(at - 1);
    } else if (const std::int32_t byPlace = postOfTextBlock(r, b - 1); byPlace != 0) {
        const std::vector<std::int32_t> chain = textChainOf(r, byPlace);
        if (chain.back() != b - 1 || chain.size() > kMaxContinuationBlocks || holdsTextEnd(r, chain)) {
            return false;
        }
        post = byPlace;
        holder = b - 1;
        r.w(b, 3) = 0;
    } else {
        return false;
    }
    r.w(holder, 3) = b;
    r.mark(holder);
    r.owner(b) = r.owner(post);
    makeContinuationOf(r, b, post);
    r.mark(b);
    joined.insert(post);
    return true;
}

// The posts that lost text to continuation blocks no text could take back (`orphaned`, those
// still unmet): the posts of the chains whose text lacks its end. When there are any, the blocks
// are noted in lostTexts, so that their text goes to the log before they are freed. A block of
// text left over where every text holds its end (a save that stopped before freeing the blocks
// of an earlier version) is freed without a word, as any lost block.
std::vector<std::int32_t> postsThatLostText(CheckRun& r, const std::vector<std::int32_t>& orphaned) {
    std::vector<std::int32_t> left;
    for (std::int32_t b : orphaned) {
        if (r.owner(b) == kNotMet) left.push_back(b);
    }
    if (left.empty()) return {};
    std::vector<std::int32_t> lacking;
    for (int p = 1; p <= r.nParts; ++p) {
        for (std::int32_t post : r.chains.at(static_cast<std::size_t>(p))) {
            if (!holdsTextEnd(r, textChainOf(r, post))) lacking.push_back(post);
        }
    }
    if (!lacking.empty()) {
        r.lostTexts = left;
        r.textLost = true;
    }
    return lacking;
}

}  // namespace

// A damaged continuation link (one that names a part head, another post's block, a block past
// the end, the block itself, or 0) cuts a post's text, yet the blocks after the damage still
// name their post and link to each other: they go back into its chain in the order their own
// links give. A run whose last link names a block of the chain goes back before that block;
// the others go after the chain's end while the text lacks its end (in rising block order, as
// the store takes blocks for a text). A text whose end is at hand takes nothing more: blocks of
// an earlier version of it that a save stopped before freeing stay out and become free blocks.
// What stays cut, and every text that lacks its end while blocks no text could take are freed,
// is logged as text cut off (with those blocks' texts, postsThatLostText); what came back as
// text joined again.
void rejoinContinuations(CheckRun& r) {
    std::map<std::int32_t, std::vector<std::int32_t>> cutOffByPost;
    std::vector<std::int32_t> orphaned;
    for (std::int32_t b : r.unreached) {
        if (r.isPostSlot(r.w(b, 1)) && isCutOffContinuation(r, b, r.w(b, 1))) cutOffByPost[r.w(b, 1)].push_back(b);
        if (isOrphanedContinuation(r, b)) orphaned.push_back(b);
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
    // A continuation block whose owner word was damaged too (0, or naming a block whose text does
    // not take it) is taken back where its own link or its place says; each one taken may be where
    // the next one's link leads, so the blocks are gone through again until none is taken.
    for (bool took = !orphaned.empty(); took;) {
        took = false;
        for (std::int32_t b : orphaned) {
            if (r.owner(b) == kNotMet && takeOrphanedContinuation(r, b, joined)) took = true;
        }
    }
    auto logText = [&](std::int32_t post, const char* what) {
        if (r.owner(post) >= 1) logLine(r, r.title(r.owner(post)) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) + what);
    };
    std::set<std::int32_t> lostText;  // posts whose text lost blocks
    for (std::int32_t post : r.cutTexts) {
        if (joined.count(post) == 0) lostText.insert(post);
    }
    for (std::int32_t post : postsThatLostText(r, orphaned)) lostText.insert(post);
    for (std::int32_t post : lostText) logText(post, " overskydende tekst slettet");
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
    for (std::int32_t b = r.last; b >= r.nParts + 2 && highestInUse == 0; --b) {
        if (r.owner(b) != kNotMet) highestInUse = b;
    }
    for (auto unmet = r.unreached.rbegin(); unmet != r.unreached.rend(); ++unmet) {
        const std::int32_t b = *unmet;
        if (r.owner(b) != kNotMet) continue;
        // Above the highest block in use a free block may name anything: it is on no list.
        const bool listed = b < highestInUse;
        if (r.isFree(b) && (!listed || r.w(b, 2) == r.free)) {
            if (listed) r.free = b;
            continue;
        }
        r.entry(b).words = {0, r.free, 0, 0, 0, 0};
        r.entry(b).flags |= kFreeShaped;
        r.lostBlocks.push_back(b);
        if (listed) r.free = b;
    }
    r.newLast = std::max(highestInUse, r.nParts + 1);
}

}  // namespace vurn::whole_file_check
