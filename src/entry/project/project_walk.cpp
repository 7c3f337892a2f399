/*
 * Reads one part of the open project base by following block links: the head gives the record
 * count and the first post, and each post names the next. The walk updates the store's part head,
 * status word, cursor and blockA as it goes. wholePostText hands over blockB for the continuation
 * blocks, so blockA is not needed for them.
 */
#include "entry/project/project_walk.h"

#include "core/text.h"
#include "store/block_io.h"
#include "store/read_record.h"

namespace vurn {

bool walkProjectPart(StoreState& store, const FormDefinition& form, std::string_view projectBaseName, int group,
                     std::int32_t& recordCount,
                     const std::function<bool(std::int32_t post, const RecordBlock& first)>& visit) {
    OpenDatabase& db = store.database;
    recordCount = 0;
    if (!db.isOpen || !sameText(db.openName, projectBaseName)) return false;
    const BlockStore blocks = databaseBlocks(db);
    const int part = partOfGroup(form, group);
    if (part < 1 || part > blocks.nParts()) return false;
    RecordBlock& head = db.partHeads.at(part);
    // Part p has its head in block p + 1, so part 2 is read from block 3.
    Status s = blocks.read(part + 1, head);
    store.ioStatus = s.ioStatus();
    if (!s.ok()) return false;
    recordCount = head.nSeq();
    GroupCursor& cursor = store.cursors.at(group);
    cursor.recordCount = head.nSeq();
    WalkGuard guard(blocks.last());
    for (std::int32_t b = head.link(); blocks.isPostBlock(b) && guard.visit(b);) {
        RecordBlock post;
        s = blocks.readPost(b, post);
        store.ioStatus = s.ioStatus();
        if (!s.ok()) break;
        store.blockA = post;
        cursor.currentPost = b;
        if (!visit(b, post)) break;
        b = post.next();
    }
    // True also after a walk cut short by a read error; store.ioStatus tells that.
    return true;
}

std::string postIdentifier(const RecordBlock& first, const std::string& none) {
    const std::string_view text = first.textView();
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos || nul == 0) return fixedWidth(none, 8);
    return fixedWidth(text.substr(0, nul), 8);
}

bool wholePostText(StoreState& store, std::int32_t post, const RecordBlock& first, std::string& text) {
    const Status s = continuePostText(databaseBlocks(store.database), first, post, store.blockB, text);
    store.ioStatus = s.ioStatus();
    return s.ok();
}

}  // namespace vurn
