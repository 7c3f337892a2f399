/*
 * Keeps each part's post blocks in list order, so that a position gives its block by subscript and
 * a block its position by search. A build walks the chain from the part head and trusts the index
 * only once the end is reached. Positions with a wrong stored number are collected in rising
 * order, which both renumbering functions rely on. Lookups first ask for a trusted index and walk
 * the chain themselves when there is none.
 */
#include "store/part_index.h"

#include <algorithm>

#include "core/text.h"

namespace vurn {

Status buildPartIndex(const BlockStore& blocks, int part, PartIndex& index) {
    // Set to the failing state first, so that every early return leaves it so; the posts gathered
    // before the damage stay in the index.
    index.trusted = false;
    index.unsound = true;
    index.posts.clear();
    index.misnumbered.clear();
    RecordBlock block;
    Status s = blocks.read(part + 1, block);
    if (!s.ok()) return s;
    WalkGuard guard(blocks.last());
    BatchedBlocks posts(blocks);
    std::int32_t b = block.link();
    while (b > 0) {
        if (!blocks.isPostBlock(b) || !guard.visit(b)) return Status::okStatus();
        s = posts.read(b, block);
        if (!s.ok()) return s;
        index.posts.push_back(b);
        const auto position = static_cast<std::int32_t>(index.posts.size());
        // Stored 1, 2, 5, 6 notes positions 3 and 4.
        if (block.seq() != position && isPostShaped(block)) index.misnumbered.push_back(position);
        b = block.next();
    }
    index.trusted = true;
    index.unsound = false;
    return Status::okStatus();
}

Status renumberUpTo(const BlockStore& blocks, PartIndex& index, std::int32_t k) {
    std::vector<std::int32_t>& wrong = index.misnumbered;
    RecordBlock block;
    while (!wrong.empty() && wrong.front() <= k) {
        const std::int32_t position = wrong.front();
        Status s = readPostAsNumber(blocks, index.posts.at(static_cast<std::size_t>(position - 1)), position, block);
        if (!s.ok()) return s;
        // Dropped only after its post was handled without error, so a failed call can be repeated
        // from the same position.
        wrong.erase(wrong.begin());
    }
    return Status::okStatus();
}

void renumberedFrom(PartIndex& index, std::int32_t position) {
    std::vector<std::int32_t>& wrong = index.misnumbered;
    // With 3, 5, 8 noted and position 5, only 3 remains.
    wrong.erase(std::lower_bound(wrong.begin(), wrong.end(), position), wrong.end());
}

void buildAllPartIndexes(OpenDatabase& db) {
    db.index.fill(PartIndex{});
    const BlockStore blocks = databaseBlocks(db);
    for (int p = 1; p <= db.header.nParts() && p <= kMaxParts; ++p) {
        if (!buildPartIndex(blocks, p, db.index.at(p)).ok()) break;
    }
}

bool ensurePartIndex(OpenDatabase& db, int part) {
    PartIndex& index = db.index.at(part);
    // An index that could not be built stays untrusted: the callers walk the chain instead.
    if (!index.trusted && !index.unsound) buildPartIndex(databaseBlocks(db), part, index).ignoreError();
    return index.trusted;
}

void forgetPartIndex(OpenDatabase& db, int part) { db.index.at(part) = PartIndex{}; }

std::int32_t indexedSequence(const PartIndex& index, std::int32_t block, std::int32_t hint) {
    // The hint is only a guess: it counts when the index holds this very block there, otherwise
    // the whole list is searched.
    if (hint >= 1 && static_cast<std::size_t>(hint) <= index.posts.size() &&
        index.posts[static_cast<std::size_t>(hint - 1)] == block) {
        return hint;
    }
    const auto it = std::find(index.posts.begin(), index.posts.end(), block);
    return it == index.posts.end() ? 0 : static_cast<std::int32_t>(it - index.posts.begin()) + 1;
}

Status locateInPart(OpenDatabase& db, int part, std::int32_t post, ListPlace& place, std::int32_t hint) {
    const PartIndex& index = db.index.at(part);
    if (ensurePartIndex(db, part)) {
        place.seq = indexedSequence(index, post, hint);
        if (place.seq == 0) return Status::corruption("blok " + decimal(post) + " er ikke en post i delen");
        // The part head, block part + 1, precedes the first post; for seq 4 the predecessor is
        // posts[2], the third post.
        place.predecessor = place.seq == 1 ? part + 1 : index.posts[static_cast<std::size_t>(place.seq - 2)];
        return Status::okStatus();
    }
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock block;
    Status s = blocks.read(part + 1, block);
    if (!s.ok()) return s;
    WalkGuard guard(blocks.last());
    // At each test of b, place already describes b, so a match returns at once; when the post is
    // not found, place holds the values of the walk's end.
    place.predecessor = part + 1;
    place.seq = 1;
    for (std::int32_t b = block.link(); blocks.isPostBlock(b) && guard.visit(b); b = block.next()) {
        if (b == post) return Status::okStatus();
        s = blocks.read(b, block);
        if (!s.ok()) return s;
        place.predecessor = b;
        ++place.seq;
    }
    return Status::corruption("blok " + decimal(post) + " er ikke en post i delen");
}

}  // namespace vurn
