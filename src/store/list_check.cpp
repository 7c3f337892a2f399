/*
 * Settles which parent a child belongs to, walks back along prev to the first child of that
 * parent's run, numbers the run forward along next, and last makes the parent block agree. The
 * store's working blocks A and B are overwritten on the way. Changed blocks are written one by
 * one, so an error midway leaves the earlier writes in the file.
 */
#include "store/list_check.h"

#include "store/block_io.h"

namespace vurn {
namespace {

std::string titleOf(const StoreState& store, int group) {
    return group >= 1 && group <= kMaxGroups ? store.host->form().group(group).groupTitle : std::string();
}

}  // namespace

Status listCheck(StoreState& store, std::int32_t post, int titleGroup, ListCheckResult& result, Notices& notices) {
    if (post <= 0) return Status::okStatus();
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock& a = store.blockA;
    RecordBlock& b = store.blockB;
    Status s = blocks.readPost(post, b);
    if (!s.ok()) return s;

    // The child's own parent link; one that names no post block counts as none.
    const std::int32_t own = blocks.isPostBlock(b.lkX()) ? b.lkX() : 0;
    std::int32_t parent = result.parent;
    if (parent <= 0) {
        parent = own;
        if (parent > 0) {
            s = blocks.readPost(parent, a);
            if (!s.ok()) return s;
            result.parentSeq = a.seq();
        }
    } else if (own <= 0) {
        // Set before the walks: the walk back tests this link in B, and the walk forward reads the
        // block from the file again.
        b.lkX() = parent;
        s = blocks.write(post, b);
    } else if (own != parent) {
        // The child's own link wins: with parent 12 known and the child naming 15, block 12 loses
        // its link and count, and the run is checked against 15.
        s = blocks.readPost(parent, a);
        if (!s.ok()) return s;
        notices.push_back(linkCutMessage(titleOf(store, titleGroup)));
        a.lkX() = 0;
        a.nrX() = 0;
        s = blocks.write(parent, a);
        if (!s.ok()) return s;
        parent = own;
        s = blocks.readPost(parent, a);
    }
    if (!s.ok()) return s;
    result.parent = parent;
    if (parent <= 0) {
        result.count = 0;
        return s;
    }

    std::int32_t first = post;
    WalkGuard back(blocks.last());
    back.visit(post);
    // A prev that returns to a visited block ends the walk. When another parent's child ends it, B
    // already holds that block, hence the fresh read of first below.
    while (b.lkX() == parent && blocks.isPostBlock(b.prev()) && back.visit(b.prev())) {
        const std::int32_t previous = b.prev();
        s = blocks.read(previous, b);
        if (!s.ok()) return s;
        if (b.lkX() != parent) break;
        first = previous;
    }

    std::int32_t count = 1;
    std::int32_t last = first;
    s = blocks.read(first, b);
    if (s.ok() && b.nrX() != 1) {
        b.nrX() = 1;
        s = blocks.write(first, b);
    }
    WalkGuard forward(blocks.last());
    forward.visit(first);
    while (s.ok() && blocks.isPostBlock(b.next()) && forward.visit(b.next())) {
        const std::int32_t next = b.next();
        s = blocks.read(next, b);
        if (!s.ok() || b.lkX() != parent) break;
        last = next;
        ++count;
        if (b.nrX() != count) {
            b.nrX() = count;
            s = blocks.write(next, b);
        }
    }
    if (!s.ok()) return s;

    s = blocks.read(parent, b);
    if (!s.ok()) return s;
    // A wrong count is corrected silently together with the link; a wrong link beside a right
    // count is reported.
    if (b.nrX() != count) {
        b.lkX() = first;
        b.nrX() = count;
        s = blocks.write(parent, b);
    } else if (b.lkX() != first) {
        b.lkX() = first;
        s = blocks.write(parent, b);
        notices.push_back(crossReferenceFixedMessage(titleOf(store, titleGroup)));
    }
    result.first = first;
    result.last = last;
    result.count = count;
    return s;
}

void listCheckAndReport(StoreState& store, std::int32_t post, int titleGroup, ListCheckResult& result) {
    Notices notices;
    const Status s = listCheck(store, post, titleGroup, result, notices);
    // Notices gathered before a failure are shown as well.
    store.ioStatus = s.ioStatus();
    showNotices(notices);
}

}  // namespace vurn
