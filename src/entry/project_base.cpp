/*
 * Walks the project base's posts and stores an edited page in it, taking the form and the base's
 * name from the installed state. walkProjectPart follows the links from the part head and leaves
 * the group's cursor on the last post read. storeProjectPage gathers the page's fields into the
 * store's values and writes them, and that same cursor decides which post is replaced.
 */
#include "entry/project_base.h"

#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/entry_services.h"
#include "store/block_io.h"
#include "entry/rules/field_frame.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {

bool walkProjectPart(StoreState& store, int group, std::int32_t& recordCount,
                     const std::function<bool(std::int32_t post, const RecordBlock& first)>& visit) {
    OpenDatabase& db = store.database;
    recordCount = 0;
    if (!db.isOpen || !sameText(db.openName, entryState().ProjectBaseName)) return false;
    const BlockStore blocks = databaseBlocks(db);
    const int part = partOfGroup(formDefinition(), group);
    if (part < 1 || part > blocks.nParts()) return false;
    RecordBlock& head = db.partHeads.at(part);
    Status s = blocks.read(part + 1, head);
    store.ioStatus = s.ioStatus();
    if (!s.ok()) return false;
    recordCount = head.nSeq();
    GroupCursor& cursor = store.cursors.at(group);
    cursor.recordCount = head.nSeq();
    WalkGuard guard(blocks.last());
    for (std::int32_t b = head.link(); blocks.isPostBlock(b) && guard.visit(b);) {
        // The local copy carries the link onward, so a visitor may reuse store.blockA without
        // breaking the walk.
        RecordBlock post;
        s = blocks.readPost(b, post);
        store.ioStatus = s.ioStatus();
        if (!s.ok()) break;
        store.blockA = post;
        cursor.currentPost = b;
        if (!visit(b, post)) break;
        b = post.next();
    }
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

bool storeProjectPage(int group, bool asNew) {
    StoreState& store = storeState();
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        const WorkText work = cutOverLength(fieldText(group, f), def.field(group, f).fieldLength);
        if (!work.warning.empty()) {
            WARN(work.warning);
            setFieldText(group, f, work.text);
        }
        store.values.current.at(f) = work.text;
    }
    store.values.currentCount = fieldCountOf(group);
    entry.currentGroup = group;
    GroupCursor& cursor = store.cursors.at(group);
    // Post 0 asks for a new record. Otherwise the post in currentPost is written, and since
    // walkProjectPart moves it too, no walk of this group on the same store may come between
    // showing the page and storing it.
    WRITERECORD(store.ioStatus, asNew ? 0 : cursor.currentPost);
    // After a failed write the modified mark and the edit mode stay as they were.
    if (store.ioStatus != 0) return false;
    cursor.modified = false;
    entry.EditMode.at(group) = ' ';
    return true;
}

}  // namespace vurn
