// The run labelling of the whole-file check: before any chain is walked, every post-shaped block
// gets the part its own words name, so that a damaged link never moves one part's records into
// another.
//   runs          joined piece by piece while the file is read (joinRunsOfPosts);
//   partOfRun[b]  the part of b's run of posts (posts whose next and prev confirm each other), by
//                 a vote of the run's words, spread from the surest runs to the ones tied to them
//                 (findPartsOfRuns), set in the pass that finds partByEnd;
//   partByEnd[b]  the part whose end marker the next links from b reach (0: none, a loop, a free
//                 block or a link out of the file on the way), found after the runs and through
//                 them.
// Relies on: the tables as read (no word has changed yet), the form's parent/child links
// (linkedPart) and the number of values each part's posts store. Changes no word of a block.
#include "store/data_check_tables.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <utility>

#include "store/field_packing.h"

namespace vurn::whole_file_check {

namespace {

// Union-find over the blocks of the check: runs of posts whose next and prev confirm each other.
// A block's runParent is the block above it in its run's tree, 0 for the root of a run (block 0
// is never a post), so the entries need no filling before the joins. Until the root of a tree
// is given its run index, its runIndex holds minus the number of blocks in the tree (-1 for a
// block alone), and the smaller tree goes under the larger: a run of 100,000 posts in block
// order makes a tree of depth 1, not a path of 100,000 blocks that every look-up climbs.
struct Runs {
    explicit Runs(CheckRun& run) : r(run) {}
    std::int32_t root(std::int32_t b) {
        while (true) {
            std::int32_t& up = r.entry(b).runParent;
            if (up == 0) return b;
            const std::int32_t above = r.entry(up).runParent;
            if (above != 0) up = above;
            b = up;
        }
    }
    void join(std::int32_t a, std::int32_t b) {
        std::int32_t larger = root(b);
        std::int32_t smaller = root(a);
        if (smaller == larger) return;
        if (r.entry(smaller).runIndex < r.entry(larger).runIndex) std::swap(smaller, larger);
        r.entry(larger).runIndex += r.entry(smaller).runIndex;
        r.entry(smaller).runParent = larger;
    }
    CheckRun& r;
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

// The posts of each part's chain as its links give them as read (the roads ahead of the walks),
// followed one step at a time while the votes are counted: the next links from the part's head
// for the first half of its n_seq posts, and the prev links from its lk_last for the rest, two
// steps at once. A step is a reach into memory that nothing in the votes waits for, so the three
// go on together; the walks of the chains (walkChain) then ask memory for the posts ahead of them
// from these lists instead of finding each post only when the one before it has come. A road
// stops at a link that names no post slot; all roads together hold at most as many blocks as
// there are post slots, so links that loop end too. The roads are only where to fetch: the walks
// decide, and they follow the links as the repairs leave them (a damaged link or a wrong n_seq
// only ends the fetching ahead where the walk leaves the road).
//   n_seq 5, head -> 40 -> 7 -> 91 -> 12 -> 60 <- lk_last: from the head 40, 7, 91; from
//   lk_last 60, 12; the road 40, 7, 91, 12, 60.
// Each road lies in its part's chain (CheckRun::chains), where the walk writes the posts it takes
// over the places it has passed: the road from the head fills the room of n_seq posts from the
// front, the road from lk_last from the back, and where they stop short of each other the back is
// moved up to the front. So one table serves both, and a part's chain most often is its road.
class RoadsAhead {
public:
    explicit RoadsAhead(CheckRun& run) : r(run), budget(r.last - r.nParts - 1) {
        r.chains.assign(static_cast<std::size_t>(r.nParts) + 1, {});
        startPart(1);
    }
    void step() {
        if (part > r.nParts) return;
        std::vector<std::int32_t>& road = r.chains[static_cast<std::size_t>(part)];
        const bool forward = mayFollow(headward, fromHead, firstHalf);
        if (forward) road[fromHead++] = take(headward, 0);
        const bool backward = mayFollow(tailward, fromTail, secondHalf);
        if (backward) road[road.size() - ++fromTail] = take(tailward, 1);
        if (!forward && !backward) {
            if (fromHead + fromTail < road.size()) {
                std::copy(road.end() - static_cast<std::ptrdiff_t>(fromTail), road.end(),
                          road.begin() + static_cast<std::ptrdiff_t>(fromHead));
                road.resize(fromHead + fromTail);
                // A road far shorter than its n_seq (a damaged one) gives back its room.
                if (road.size() < road.capacity() / 2) road.shrink_to_fit();
            }
            startPart(part + 1);
        }
    }
    void finish() {
        while (part <= r.nParts) step();
    }

private:
    // Whether the road on from `at` may take one more post, holding `taken` of its `length`.
    bool mayFollow(std::int32_t at, std::size_t taken, std::size_t length) const {
        return taken < length && r.isPostSlot(at) && budget > 0;
    }
    // Post `at`, taken onto the road; `at` moves on along its link (word `link` 0: next, 1: prev).
    std::int32_t take(std::int32_t& at, std::size_t link) {
        const std::int32_t post = at;
        --budget;
        at = r.blocks[static_cast<std::size_t>(at)].words[link];
        return post;
    }
    void startPart(int p) {
        part = p;
        fromHead = 0;
        fromTail = 0;
        const bool hasHead = p <= r.nParts && p + 1 <= r.last;
        const auto& head = hasHead ? r.entry(p + 1).words : std::array<std::int32_t, kBlockWordCount>{};
        headward = head[0];
        tailward = head[1];
        // Bounded by the post slots not yet on a road, so the roads together take no more room
        // than the file has post slots, whatever n_seq says.
        const auto posts = static_cast<std::size_t>(std::clamp(head[3], 0, std::max(budget, 0)));
        firstHalf = posts - posts / 2;
        secondHalf = posts / 2;
        if (p <= r.nParts) r.chains[static_cast<std::size_t>(p)].resize(posts);
    }
    CheckRun& r;
    std::int32_t budget;  // the post slots not yet on a road
    int part = 0;         // the part whose road is being followed
    std::size_t fromHead = 0;   // the posts on its road from the head, at its front
    std::size_t fromTail = 0;   // the posts on its road from lk_last, backwards from its back
    std::int32_t headward = 0;  // the block the road from the head reaches next
    std::int32_t tailward = 0;  // the block the road from lk_last reaches next
    std::size_t firstHalf = 0;
    std::size_t secondHalf = 0;
};

}  // namespace

// The runs are joined while the file is read: a next and the prev that confirms it are both at
// hand once the later of their two blocks is read, so each pair is joined then, and the joins of
// one piece are done while the reading thread reads the piece after it. Which block becomes a
// run's root depends on the order of the joins, the runs themselves do not: every later step
// asks only which run a post is in.
//   block 40's next 12, block 12's prev 40: joined when block 40 is read (12 came before it);
//   block 12's next 40, block 40's prev 12: joined when block 40 is read, the same way.
void joinRunsOfPosts(CheckRun& r, std::int32_t first, std::int32_t end) {
    const auto postAt = [&](std::int32_t b) { return r.isPostSlot(b) && r.has(b, kPostShaped); };
    Runs runs(r);
    // The blocks a next or a prev names lie anywhere before b: those of the block kLookAhead
    // further on are asked of memory now, so that several reaches are under way at once.
    constexpr std::int32_t kLookAhead = 8;
    for (std::int32_t b = std::max(first, r.nParts + 2); b < end; ++b) {
        if (b + kLookAhead < end) {
            const BlockEntry& ahead = r.blocks[static_cast<std::size_t>(b + kLookAhead)];
            for (std::int32_t link : {ahead.words[0], ahead.words[1]}) {
                if (link > 0 && link < b) __builtin_prefetch(&r.blocks[static_cast<std::size_t>(link)]);
            }
        }
        if (!postAt(b)) continue;
        const std::int32_t next = r.w(b, 1);
        if (next <= b && postAt(next) && r.w(next, 2) == b) {
            runs.join(b, next);
            r.entry(b).flags |= kJoinedToNext;
            r.entry(next).flags |= kJoinedToPrev;
        }
        const std::int32_t prev = r.w(b, 2);
        if (prev < b && postAt(prev) && r.w(prev, 1) == b) {
            runs.join(prev, b);
            r.entry(prev).flags |= kJoinedToNext;
            r.entry(b).flags |= kJoinedToPrev;
        }
    }
}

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
RunLabels findPartsOfRuns(CheckRun& r) {
    // mayBePost of every block as read, asked many times below; no word changes before the walks.
    const auto postAt = [&](std::int32_t b) { return r.isPostSlot(b) && r.has(b, kPostShaped); };
    Runs runs(r);
    const auto parts = static_cast<std::size_t>(r.nParts) + 1;
    std::vector<std::vector<int>> votes;  // [run]: its own words' votes, then those of decided runs tied to it
    std::vector<std::vector<int>> textVotes;
    std::vector<std::vector<std::size_t>> neighbours;  // one entry per word that ties two runs
    std::vector<std::vector<std::size_t>> linkedRuns;  // one entry per cross reference between two runs
    RunLabels labels;
    auto runOf = [&](std::int32_t b) {
        std::int32_t& index = r.entry(runs.root(b)).runIndex;
        if (index < 0) {
            index = static_cast<std::int32_t>(votes.size());
            votes.emplace_back(parts, 0);
            textVotes.emplace_back(parts, 0);
            neighbours.emplace_back();
            linkedRuns.emplace_back();
            labels.lastOfRun.push_back(0);
        }
        return static_cast<std::size_t>(index);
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
    RoadsAhead roads(r);
    for (std::int32_t b = r.nParts + 2; b <= r.last; ++b) {
        roads.step();
        if (!postAt(b)) continue;
        // Every post is put straight under its run's root as the votes pass it: each look-up
        // after it is then one step, to a root that the look-ups before have kept at hand.
        const std::int32_t rootOfB = runs.root(b);
        if (rootOfB != b) r.entry(b).runParent = rootOfB;
        const std::size_t run = runOf(b);
        const unsigned char joins = r.entry(b).flags & (kJoinedToPrev | kJoinedToNext);
        if (joins == kJoinedToPrev) labels.lastOfRun[run] = b;
        vote(votes[run], r.partOfMarker(r.w(b, 1)));
        vote(votes[run], r.partOfMarker(r.w(b, 2)));
        for (int n : {1, 2}) {
            // A neighbour joined to b is in b's run: known without a look at its block.
            if (r.has(b, n == 1 ? kJoinedToNext : kJoinedToPrev)) continue;
            const std::int32_t other = r.w(b, n);
            if (!postAt(other) || runs.root(other) == rootOfB) continue;
            const std::size_t otherRun = runOf(other);
            neighbours[run].push_back(otherRun);
            neighbours[otherRun].push_back(run);
        }
        const std::int32_t linked = r.w(b, 5);
        if (!r.projectBase && postAt(linked) && runs.root(linked) != rootOfB) {
            const std::size_t linkedRun = runOf(linked);
            linkedRuns[run].push_back(linkedRun);
            linkedRuns[linkedRun].push_back(run);
        }
        const int values = r.entry(b).valueCount;
        int fits = 0;
        for (int p = 1; p <= r.nParts && p <= kMaxGroups && values >= 0; ++p) {
            if (storedValues[static_cast<std::size_t>(p)] == values) fits = fits == 0 ? p : -1;
        }
        vote(textVotes[run], fits);
    }
    roads.finish();
    for (int p = 1; p <= r.nParts; ++p) {
        for (int n : {1, 2}) {
            if (postAt(r.w(p + 1, n))) vote(votes[runOf(r.w(p + 1, n))], p);
        }
    }
    std::vector<int>& decided = labels.partOfRun;
    decided.assign(votes.size(), 0);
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
    return labels;
}

// The part whose end marker the next links from b reach (0 when they reach none, leave the
// file, meet a free block or loop), for every block at once. Each walk stops at a block whose end
// is known already, and it does not step through a run of posts one post at a time: from a post
// whose next was joined to it, the next links lead through the run to its last post, so the walk
// goes on from there. In a file whose posts lie in no block order the walks thus take one step
// per run, not one reach into memory per post:
//   posts 7 -> 913 -> 45 -> 2210 (each next confirmed by the following prev), 2210's next the
//   end marker of part 1: the walk from 7 goes to 2210 at once; all four end in part 1.
// The same pass gives every post its run's part from the labels, so the tables are gone through
// once for both.
// Relies on the runs of findPartsOfRuns: every post straight under its run's root, and every
// root with its run's index.
void findPartsByEnd(CheckRun& r, const RunLabels& labels) {
    constexpr std::int32_t kOnPath = -1;
    const auto runOf = [&](std::int32_t b) { return static_cast<std::size_t>(r.entry(r.runRootOf(b)).runIndex); };
    const std::vector<std::int32_t>& lastOfRun = labels.lastOfRun;
    std::vector<std::int32_t> path;
    for (std::int32_t start = r.nParts + 2; start <= r.last; ++start) {
        if (r.has(start, kPostShaped)) r.entry(start).partOfRun = labels.partOfRun[runOf(start)];
        std::int32_t b = start;
        std::int32_t part = 0;
        while (true) {
            if (!r.isPostSlot(b)) {
                part = r.partOfMarker(b);
                break;
            }
            BlockEntry& entry = r.entry(b);
            if ((entry.flags & kEndFound) != 0) {
                part = entry.partByEnd == kOnPath ? 0 : entry.partByEnd;
                break;
            }
            if ((entry.flags & kFreeShaped) != 0) break;
            entry.flags |= kEndFound;
            entry.partByEnd = kOnPath;
            path.push_back(b);
            if ((entry.flags & kJoinedToNext) != 0) {
                const std::size_t run = runOf(b);
                b = run < lastOfRun.size() ? lastOfRun[run] : 0;  // 0: a loop, which ends nowhere
            } else {
                b = entry.words[0];
            }
        }
        for (std::int32_t onPath : path) r.entry(onPath).partByEnd = part;
        path.clear();
    }
}

}  // namespace vurn::whole_file_check
