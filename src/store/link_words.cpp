/*
 * Changes link words by reading a block, altering the words in memory and writing the whole block
 * back. Part numbers and post shapes are checked before the write they guard, so a refused block
 * stays untouched. The sync comes last and is reached only when every earlier step succeeded.
 */
#include "store/link_words.h"

#include <string>

#include "store/block_io.h"
#include "store/store_messages.h"

namespace vurn {
namespace {

Status checkPart(const OpenDatabase& db, int part) {
    // The header's count comes from the database, so kMaxParts bounds the part number as well.
    if (part >= 1 && part <= db.header.nParts() && part <= kMaxParts) return Status::okStatus();
    return Status::invalidArgument("Del " + std::to_string(part) + " findes ikke i databasen");
}

// Reads post b for a change of its link words: refused when b is no post's first block.
Status readPostForLinks(const BlockStore& blocks, std::int32_t b, RecordBlock& post) {
    Status s = blocks.readPost(b, post);
    if (s.ok() && !isPostShaped(post)) return blockIsNoPost(b);
    return s;
}

}  // namespace

Status writeCrossLinks(OpenDatabase& db, const std::vector<CrossLink>& links) {
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock post;
    for (const CrossLink& link : links) {
        Status s = readPostForLinks(blocks, link.post, post);
        if (!s.ok()) return s;
        if (post.lkX() == link.link && post.nrX() == link.number) continue;
        post.lkX() = link.link;
        post.nrX() = link.number;
        s = blocks.write(link.post, post);
        if (!s.ok()) return s;
    }
    // Syncs even when every link was skipped as already right; only an empty list goes without.
    return links.empty() ? Status::okStatus() : syncDatabase(db);
}

Status markEndOfList(OpenDatabase& db, int part, std::int32_t b) {
    Status s = checkPart(db, part);
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock post;
    if (s.ok()) s = readPostForLinks(blocks, b, post);
    if (!s.ok()) return s;
    // The marker is the part head's block number negated: part 1 has its head in block 2, so its
    // list ends with -2.
    post.next() = -(part + 1);
    s = blocks.write(b, post);
    return s.ok() ? syncDatabase(db) : s;
}

Status writePartCount(OpenDatabase& db, int part, std::int32_t count) {
    Status s = checkPart(db, part);
    if (!s.ok()) return s;
    const BlockStore blocks = databaseBlocks(db);
    // A reference, so the read below refreshes the head held in db itself.
    RecordBlock& head = db.partHeads.at(part);
    s = blocks.read(part + 1, head);
    if (!s.ok()) return s;
    head.nSeq() = count;
    s = blocks.write(part + 1, head);
    return s.ok() ? syncDatabase(db) : s;
}

}  // namespace vurn
