#include "store/write_record.h"

#include <string_view>
#include <vector>

#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/block_io.h"
#include "store/field_packing.h"
#include "store/file_in_place.h"
#include "store/list_check.h"
#include "store/part_index.h"
#include "store/read_record.h"

namespace vurn {
namespace {

// The blocks a new PostText needs: its first block and the continuation blocks.
struct NewPostBlocks {
    std::int32_t first = 0;                     // the post's first block (0 when the post exists)
    std::vector<std::int32_t> continuations;    // continuation blocks in text order
    std::vector<std::string_view> texts;        // their 488-character pieces of the text
};

// Allocates the blocks of a post's text (the first block too when withFirst), in text order,
// and writes the continuation blocks, the last first, so that each is whole before any block
// names it; they are synced before the first block that names them is written.
Status prepareText(OpenDatabase& db, std::string_view text, bool withFirst, std::int32_t owner, NewPostBlocks& out,
                   Notices& notices) {
    out.texts = continuationPieces(text);
    if (withFirst) {
        Status s = allocateBlock(db, out.first, notices);
        if (!s.ok()) return s;
        owner = out.first;
    }
    for (std::size_t i = 0; i < out.texts.size(); ++i) {
        std::int32_t block = 0;
        Status s = allocateBlock(db, block, notices);
        if (!s.ok()) return s;
        out.continuations.push_back(block);
    }
    const BlockStore blocks = databaseBlocks(db);
    for (std::size_t i = out.continuations.size(); i-- > 0;) {
        RecordBlock continuation;
        continuation.owner() = owner;
        continuation.nextContinuation() = i + 1 < out.continuations.size() ? out.continuations[i + 1] : 0;
        continuation.setText(out.texts[i]);
        Status s = blocks.write(out.continuations[i], continuation);
        if (!s.ok()) return s;
    }
    return out.continuations.empty() ? Status::okStatus() : syncDatabase(db);
}

std::int32_t firstContinuation(const NewPostBlocks& text) {
    return text.continuations.empty() ? 0 : text.continuations.front();
}

// The child rule: a post of a child group names the parent group's current post, as child 1.
// Without a current parent (an import into the child group alone) it names none, and is no
// child: its number among the children is 0 as well, as the whole-file check wants it.
void applyChildRule(const StoreState& store, int group, RecordBlock& post) {
    const int link = store.host->form().group(group).groupLink;
    post.lkX() = 0;
    post.nrX() = 0;
    if (link < 0 && -link <= kMaxGroups) {
        const std::int32_t parentPost = store.cursors.at(-link).currentPost;
        post.lkX() = parentPost > store.database.header.nParts() + 1 ? parentPost : 0;
        post.nrX() = post.lkX() != 0 ? 1 : 0;
    }
}

// A new post's first block.
RecordBlock newPost(const StoreState& store, int group, std::int32_t next, std::int32_t prev, std::int32_t seq,
                    std::int32_t lkData, std::string_view text) {
    RecordBlock post;
    post.next() = next;
    post.prev() = prev;
    post.lkData() = lkData;
    post.seq() = seq;
    applyChildRule(store, group, post);
    post.setText(text.substr(0, kBlockTextSize));
    return post;
}

// Sets word 1 (a post's next, a head's link) or word 2 (prev, lk_last) of block b.
Status setLinkWord(const BlockStore& blocks, std::int32_t b, int word, std::int32_t value, RecordBlock& work) {
    Status s = blocks.read(b, work);
    if (!s.ok()) return s;
    work.word(word) = value;
    return blocks.write(b, work);
}

// The walk of an append through a list the index cannot vouch for: from the part head (or,
// when the cursor agrees with the head, from the group's current post) to the last post,
// rewriting wrong seq-#s. A next that names a part head, lies outside the file or comes back
// into the list is a broken end: the block read last gets the end marker, with a notice.
Status appendWalk(StoreState& store, int group, int part, std::int32_t& last, std::int32_t& count, Notices& notices) {
    const BlockStore blocks = databaseBlocks(store.database);
    const GroupCursor& cursor = store.cursors.at(group);
    RecordBlock& a = store.blockA;
    Status s = blocks.read(part + 1, a);
    if (!s.ok()) return s;
    std::int32_t b = a.link();
    count = 0;
    if (a.lkLast() == cursor.currentPost && cursor.seq > 0 && a.nSeq() == cursor.seq &&
        cursor.seq == cursor.recordCount) {
        b = cursor.currentPost;
        count = cursor.seq - 1;
    }
    last = part + 1;
    WalkGuard guard(blocks.last());
    while (b > 0) {
        if (!blocks.isPostBlock(b) || !guard.visit(b)) {
            a.word(1) = -(part + 1);
            s = blocks.write(last, a);
            if (!s.ok()) return s;
            notices.emplace_back(message::kBrokenEndAppend);
            break;
        }
        ++count;
        last = b;
        s = readPostAsNumber(blocks, b, count, a);
        if (!s.ok()) return s;
        if (a.next() == b) break;
        b = a.next();
    }
    return Status::okStatus();
}

// The end of the list by the index, when the blocks still agree with it.
bool endByIndex(OpenDatabase& db, int part, std::int32_t& last, std::int32_t& count, RecordBlock& work) {
    if (!ensurePartIndex(db, part)) return false;
    const std::vector<std::int32_t>& posts = db.index.at(part).posts;
    const BlockStore blocks = databaseBlocks(db);
    bool agrees = blocks.read(part + 1, work).ok() &&
                  (posts.empty() ? work.link() <= 0 : work.link() == posts.front());
    if (agrees && !posts.empty()) agrees = blocks.read(posts.back(), work).ok() && work.next() <= 0;
    if (!agrees) {
        forgetPartIndex(db, part);
        return false;
    }
    last = posts.empty() ? part + 1 : posts.back();
    count = static_cast<std::int32_t>(posts.size());
    return true;
}

Status appendPost(StoreState& store, int group, int part, std::string_view text, Notices& notices) {
    OpenDatabase& db = store.database;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& a = store.blockA;
    const std::int32_t endMarker = -(part + 1);
    std::int32_t last = 0;
    std::int32_t count = 0;
    const bool indexed = endByIndex(db, part, last, count, a);
    if (!indexed) {
        Status s = appendWalk(store, group, part, last, count, notices);
        if (!s.ok()) return s;
    }
    NewPostBlocks post;
    Status s = prepareText(db, text, true, 0, post, notices);
    if (!s.ok()) return s;
    a = newPost(store, group, endMarker, count == 0 ? endMarker : last, count + 1, firstContinuation(post), text);
    s = blocks.write(post.first, a);
    if (s.ok()) s = syncDatabase(db);
    if (!s.ok()) return s;
    s = setLinkWord(blocks, last, 1, post.first, a);
    if (!s.ok()) return s;
    RecordBlock& head = db.partHeads.at(part);
    s = blocks.read(part + 1, head);
    if (!s.ok()) return s;
    head.nSeq() = count + 1;
    head.lkLast() = post.first;
    s = blocks.write(part + 1, head);
    if (!s.ok()) return s;
    GroupCursor& cursor = store.cursors.at(group);
    cursor.recordCount = count + 1;
    cursor.seq = count + 1;
    cursor.currentPost = post.first;
    if (indexed) db.index.at(part).posts.push_back(post.first);
    return s;
}

// Renumbers the list from post b, which is the (t+1)-th, to its end. A next that names a
// part head, lies outside the file or comes back into the list is a broken end: the post read
// last gets the end marker, with a notice, and that link is synced.
// Reads and writes go in runs of adjacent blocks (BatchedBlocks): a list written in order is
// renumbered in a few large transfers instead of one read and one write per post, and each
// post's new number is put into the bytes read, with nothing else of the block taken apart.
// The new seq-#s themselves get no sync: see insertPost.
Status renumberAfterInsert(OpenDatabase& db, int part, std::int32_t b, std::int32_t t, RecordBlock& work,
                           Notices& notices) {
    BatchedBlocks blocks(databaseBlocks(db));
    WalkGuard guard(blocks.last());
    std::int32_t readLast = 0;
    bool endRepaired = false;
    Status s;
    while (s.ok() && b > 0) {
        if (!blocks.isPostBlock(b) || !guard.visit(b)) {
            s = blocks.read(readLast, work);
            if (!s.ok()) break;
            work.next() = -(part + 1);
            s = blocks.write(readLast, work);
            if (!s.ok()) break;
            notices.emplace_back(message::kBrokenEndInsert);
            forgetPartIndex(db, part);
            endRepaired = true;
            break;
        }
        std::int32_t next = 0;
        s = blocks.numberPost(b, ++t, next);
        readLast = b;
        b = next;
    }
    Status written = blocks.flush();
    if (written.ok() && endRepaired) written = syncDatabase(db);
    startWriteBack(db);
    return s.ok() ? written : s;
}

// n_seq after an insert: one more than before. A number no part of this file can hold (below 0,
// or as many as there are post blocks already) is replaced by the count the index knows, or at
// least by the new post's position.
std::int32_t countAfterInsert(const OpenDatabase& db, int part, std::int32_t nSeq, std::int32_t position) {
    const std::int32_t postBlocks = db.header.last() - db.header.nParts() - 1;
    if (nSeq >= 0 && nSeq < postBlocks) return nSeq + 1;
    const PartIndex& index = db.index.at(part);
    return index.trusted ? static_cast<std::int32_t>(index.posts.size()) + 1 : position;
}

// Inserts the post before post `before`: its blocks, a sync, the links to it and the part's
// count, a sync; then the posts after it are renumbered, unsynced. The seq-#s are the one thing
// of a list that can be told again from its links: a power cut that keeps only some of the new
// numbers leaves every post whole and linked, with numbers that the whole-file check at the next
// start of the program renumbers (and says so). Until then every reader sees the new numbers in
// the page cache, and the next sync of the file makes them durable. So an insert before the
// middle of 100,000 posts waits for two small syncs, not for 25 MB of renumbered posts; their
// write-back is started at once, so the next save seldom waits for it either.
Status insertPost(StoreState& store, int group, int part, std::int32_t before, std::string_view text,
                  Notices& notices) {
    OpenDatabase& db = store.database;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& a = store.blockA;
    const std::int32_t endMarker = -(part + 1);
    ListPlace place;
    const GroupCursor& current = store.cursors.at(group);
    Status s = locateInPart(db, part, before, place, current.currentPost == before ? current.seq : 0);
    if (!s.ok()) return s;
    const bool indexed = db.index.at(part).trusted;
    NewPostBlocks post;
    s = prepareText(db, text, true, 0, post, notices);
    if (!s.ok()) return s;
    const std::int32_t prev = place.predecessor == part + 1 ? endMarker : place.predecessor;
    a = newPost(store, group, before, prev, place.seq, firstContinuation(post), text);
    s = blocks.write(post.first, a);
    if (s.ok()) s = syncDatabase(db);
    if (s.ok()) s = setLinkWord(blocks, place.predecessor, 1, post.first, a);
    if (s.ok()) s = setLinkWord(blocks, before, 2, post.first, a);
    if (!s.ok()) return s;
    RecordBlock& head = db.partHeads.at(part);
    s = blocks.read(part + 1, head);
    if (!s.ok()) return s;
    head.nSeq() = countAfterInsert(db, part, head.nSeq(), place.seq);
    s = blocks.write(part + 1, head);
    if (s.ok()) s = syncDatabase(db);
    if (!s.ok()) return s;
    GroupCursor& cursor = store.cursors.at(group);
    // A delete leaves n_seq one too high (the stored count may lag); the program counts the
    // records there are: one more than before the insert.
    cursor.recordCount = cursor.recordCount > 0 ? cursor.recordCount + 1 : head.nSeq();
    cursor.currentPost = post.first;
    cursor.seq = place.seq;
    if (indexed) {
        std::vector<std::int32_t>& posts = db.index.at(part).posts;
        posts.insert(posts.begin() + (place.seq - 1), post.first);
        cursor.recordCount = static_cast<std::int32_t>(posts.size());
        renumberedFrom(db.index.at(part), place.seq);
    }
    return renumberAfterInsert(db, part, post.first, place.seq - 1, a, notices);
}

Status overwritePost(StoreState& store, std::int32_t n, std::string_view text, Notices& notices) {
    OpenDatabase& db = store.database;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& a = store.blockA;
    Status s = blocks.readPost(n, a);
    if (!s.ok()) return s;
    const std::int32_t oldText = a.lkData();
    NewPostBlocks post;
    s = prepareText(db, text, false, n, post, notices);
    if (!s.ok()) return s;
    s = blocks.read(n, a);
    if (!s.ok()) return s;
    a.lkData() = firstContinuation(post);
    a.setText(text.substr(0, kBlockTextSize));
    s = blocks.write(n, a);
    if (!s.ok() || oldText <= 0) return s;
    s = syncDatabase(db);
    return s.ok() ? freeBlocks(db, oldText, n, store.blockB) : s;
}

// Renumbers the posts after block `from` (the part head or a post at position t) to the end,
// in runs of adjacent blocks as after an insert.
Status renumberAfterDelete(OpenDatabase& db, std::int32_t from, std::int32_t t, RecordBlock& work) {
    BatchedBlocks blocks(databaseBlocks(db));
    Status s = blocks.read(from, work);
    WalkGuard guard(blocks.last());
    std::int32_t next = work.word(1);
    for (std::int32_t b = next; s.ok() && blocks.isPostBlock(b) && guard.visit(b); b = next) {
        s = blocks.numberPost(b, ++t, next);
    }
    const Status written = blocks.flush();
    startWriteBack(db);
    return s.ok() ? written : s;
}

// Numbers the run of children of parent post R 1, 2, 3, ... from its first child.
Status renumberChildren(OpenDatabase& db, std::int32_t parent, RecordBlock& work) {
    const BlockStore blocks = databaseBlocks(db);
    Status s = blocks.readPost(parent, work);
    WalkGuard guard(blocks.last());
    std::int32_t k = 0;
    for (std::int32_t b = work.lkX(); s.ok() && blocks.isPostBlock(b) && guard.visit(b); b = work.next()) {
        s = blocks.read(b, work);
        if (!s.ok() || work.lkX() != parent) break;
        if (work.nrX() != ++k) {
            work.nrX() = k;
            s = blocks.write(b, work);
        }
    }
    return s;
}

// The parent's side of a child deletion: its count goes down by one, and its first-child link
// moves on when the child was the first. The check's warnings name group titleGroup.
Status detachFromParent(StoreState& store, std::int32_t post, std::int32_t next, int titleGroup,
                        ListCheckResult& check, Notices& notices) {
    check = ListCheckResult{};
    Status s = listCheck(store, post, titleGroup, check, notices);
    store.deleteCheck = check;
    if (!s.ok() || check.parent <= 0) return s;
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock& parent = store.blockB;
    s = blocks.readPost(check.parent, parent);
    if (!s.ok()) return s;
    parent.nrX() = check.count - 1;
    if (check.count <= 1) {
        parent.lkX() = 0;
    } else if (post == check.first) {
        parent.lkX() = next;
    }
    return blocks.write(check.parent, parent);
}

Status unlinkAndFree(StoreState& store, int part, std::int32_t post, const ListPlace& place) {
    OpenDatabase& db = store.database;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock& a = store.blockA;
    const std::int32_t endMarker = -(part + 1);
    Status s = blocks.readPost(post, a);
    if (!s.ok()) return s;
    const std::int32_t next = blocks.isPostBlock(a.next()) ? a.next() : endMarker;
    const std::int32_t prev = place.predecessor == part + 1 ? endMarker : place.predecessor;
    s = setLinkWord(blocks, place.predecessor, 1, next, a);
    if (s.ok()) s = setLinkWord(blocks, next > 0 ? next : part + 1, 2, prev, a);
    if (s.ok()) s = syncDatabase(db);
    if (s.ok()) s = blocks.readPost(post, a);
    if (!s.ok()) return s;
    // The first block goes before its continuation blocks, with a sync between: a post is never
    // left with a text whose end is already free.
    const std::int32_t text = a.lkData();
    s = pushFreeBlock(db, post, a);
    if (s.ok()) s = blocks.write(1, db.header);
    if (!s.ok() || text <= 0) return s;
    s = syncDatabase(db);
    return s.ok() ? freeBlocks(db, text, post, store.blockB) : s;
}

}  // namespace

namespace {

// The post number of writeRecord for a save: 0 appends, -X inserts before X, X writes over X.
std::int32_t postNumberOf(const RecordSave& save) {
    switch (save.kind) {
        case SaveKind::append:
            return 0;
        case SaveKind::insertBefore:
        case SaveKind::insertChildBefore:
            return -save.post;
        case SaveKind::overwrite:
            return save.post;
    }
    return 0;
}

Status writePost(StoreState& store, int group, const FieldValues& values, std::int32_t valueCount, std::int32_t n,
                 Notices& notices) {
    OpenDatabase& db = store.database;
    if (group < 1 || group > kMaxGroups) return Status::invalidArgument("WriteRecord: ingen gruppe er valgt");
    const FormDefinition& form = store.host->form();
    const int part = partOfGroup(form, group);
    if (part < 1 || part > db.header.nParts()) {
        return Status::invalidArgument("WriteRecord: gruppen har ingen del i databasen");
    }
    // Most records fit their first block: they are packed into that much, and only a longer
    // one is packed again into the whole text a post can hold.
    const int firstStored = firstStoredField(form, group, db.formatLevel);
    std::string text(kBlockTextSize, ' ');
    std::int32_t packed = packFields(values, firstStored, valueCount, text);
    if (packed > kPostTextSize) return Status::invalidArgument(postTooLongMessage(packed));
    if (packed > kBlockTextSize) {
        text.assign(kPostTextSize, ' ');
        packed = packFields(values, firstStored, valueCount, text);
    }
    // The blocks take the packed values and blanks after them: the text's blank rest is not
    // looked through again for the continuation blocks it would need.
    const std::string_view packedText = std::string_view(text).substr(0, static_cast<std::size_t>(packed));
    const std::int32_t heads = db.header.nParts() + 1;
    if (n >= -heads && n <= heads) n = 0;
    if (n < -db.header.last() || n > db.header.last()) return blockOutsideFile(n);
    Status s;
    if (n > 0) {
        s = overwritePost(store, n, packedText, notices);
    } else {
        s = n < 0 ? insertPost(store, group, part, -n, packedText, notices)
                  : appendPost(store, group, part, packedText, notices);
        if (!s.ok()) forgetPartIndex(db, part);
    }
    // An insert has synced all but its renumbering already.
    return s.ok() && n >= 0 ? syncDatabase(db) : s;
}

}  // namespace

Status writeRecord(StoreState& store, int group, std::int32_t n, Notices& notices) {
    return writePost(store, group, store.values.current, store.values.currentCount, n, notices);
}

RecordSave recordSaveAt(int group, std::int32_t n) {
    if (n == 0) return RecordSave{group, SaveKind::append, 0};
    return n < 0 ? RecordSave{group, SaveKind::insertBefore, -n} : RecordSave{group, SaveKind::overwrite, n};
}

Status saveRecord(StoreState& store, const RecordSave& save, const FieldValues& values, std::int32_t valueCount,
                  Notices& notices) {
    Status s = writePost(store, save.group, values, valueCount, postNumberOf(save), notices);
    if (!s.ok()) return s;
    GroupCursor& cursor = store.cursors.at(save.group);
    if (save.kind == SaveKind::insertChildBefore) {
        ListCheckResult check;
        s = listCheck(store, cursor.currentPost, save.group, check, notices);
        store.insertCheck = check;
    }
    if (s.ok()) cursor.modified = false;
    return s;
}

namespace {

// deleteRecord, whose warnings about the run of children name group titleGroup: the group the
// user deletes from, a parent group when its children go with it.
Status deleteRecordOf(StoreState& store, std::int32_t post, int group, int titleGroup, Notices& notices) {
    OpenDatabase& db = store.database;
    if (post <= 0) return Status::notFound("");
    if (group < 1 || group > kMaxGroups) return Status::invalidArgument("Delete_Record: ingen gruppe er valgt");
    const FormDefinition& form = store.host->form();
    const int part = partOfGroup(form, group);
    if (part < 1 || part > db.header.nParts()) {
        return Status::invalidArgument("Delete_Record: gruppen har ingen del i databasen");
    }
    const BlockStore blocks = databaseBlocks(db);
    Status s = blocks.readPost(post, store.blockA);
    if (!s.ok()) return s;
    const std::int32_t next = blocks.isPostBlock(store.blockA.next()) ? store.blockA.next() : 0;
    ListPlace place;
    s = locateInPart(db, part, post, place, store.blockA.seq());
    if (!s.ok()) return s;
    ListCheckResult check;
    if (store.blockA.lkX() != 0 && form.group(group).groupLink < 0) {
        s = detachFromParent(store, post, next, titleGroup, check, notices);
        if (!s.ok()) return s;
    }
    const bool indexed = db.index.at(part).trusted;
    // The unlinking, the freed blocks and the parent's run of children are synced; the seq-#s of
    // the posts after the deleted one are not, as after an insert (see insertPost).
    s = unlinkAndFree(store, part, post, place);
    if (s.ok() && check.parent > 0) s = renumberChildren(db, check.parent, store.blockB);
    if (s.ok()) s = syncDatabase(db);
    if (s.ok()) s = renumberAfterDelete(db, place.predecessor, place.seq - 1, store.blockA);
    if (!s.ok()) {
        forgetPartIndex(db, part);
        return s;
    }
    if (indexed) {
        std::vector<std::int32_t>& posts = db.index.at(part).posts;
        posts.erase(posts.begin() + (place.seq - 1));
        renumberedFrom(db.index.at(part), place.seq);
    }
    GroupCursor& cursor = store.cursors.at(group);
    cursor.recordCount = cursor.recordCount > 0 ? cursor.recordCount - 1 : 0;
    cursor.currentPost = 0;
    return Status::okStatus();
}

}  // namespace

Status deleteRecord(StoreState& store, std::int32_t post, int group, Notices& notices) {
    return deleteRecordOf(store, post, group, group, notices);
}

Status deletePostAndChildren(StoreState& store, int group, std::int32_t post, Notices& notices) {
    const BlockStore blocks = databaseBlocks(store.database);
    Status s = blocks.readPost(post, store.blockA);
    if (!s.ok()) return s;
    const int child = store.host->form().group(group).groupLink;
    if (child >= 1 && child <= kMaxGroups) {
        WalkGuard guard(blocks.last());
        while (store.blockA.lkX() > 0) {
            const std::int32_t firstChild = store.blockA.lkX();
            if (!guard.visit(firstChild)) break;
            s = deleteRecordOf(store, firstChild, child, group, notices);
            if (s.ok()) s = blocks.readPost(post, store.blockA);
            if (!s.ok()) return s;
            if (store.blockA.lkX() == firstChild) break;
        }
    }
    return deleteRecord(store, post, group, notices);
}

namespace {

// Takes the status of a writing routine and shows its notices and any damage or refusal; I/O
// errors are left to the callers, which test the status.
bool finishWrite(StoreState& store, const Status& status, std::int32_t& statusWord, const Notices& notices,
                 std::string_view routine) {
    statusWord = status.ioStatus();
    showNotices(notices);
    reportFailure(status, unit::kDatabase, routine, false);
    // The callers only test the status: a save that failed on the disk says so here, or the
    // user's "&Gem" would seem to do nothing.
    if (status.kind() == Status::Kind::IoError) {
        const OpenDatabase& db = store.database;
        const std::string holder = db.readOnly ? store.fileSystem->writerOf(db.path) : std::string();
        WARN(unsavedMessage(db.path, db.file != nullptr, db.readOnly, holder, status.ioStatus()));
    }
    return status.ok();
}

}  // namespace

bool saveRecordAndReport(StoreState& store, std::int32_t& status, const RecordSave& save, const FieldValues& values,
                         std::int32_t valueCount, std::string_view routine) {
    if (save.group < 1 || save.group > kMaxGroups) {
        const Status noGroup = Status::invalidArgument(std::string(routine) + ": ingen gruppe er valgt");
        return finishWrite(store, noGroup, status, {}, routine);
    }
    Notices notices;
    Status s = keepDatabaseInPlace(store, notices);
    if (s.ok()) s = saveRecord(store, save, values, valueCount, notices);
    return finishWrite(store, s, status, notices, routine);
}

Status appendRecordBeingBuilt(StoreState& store, int group, const FieldValues& values, std::int32_t valueCount) {
    Notices notices;
    const Status s = saveRecord(store, RecordSave{group, SaveKind::append, 0}, values, valueCount, notices);
    store.ioStatus = s.ioStatus();
    showNotices(notices);
    return s;
}

bool appendToDatabaseBeingBuilt(StoreState& store, int group, const FieldValues& values, std::int32_t valueCount) {
    const Status s = appendRecordBeingBuilt(store, group, values, valueCount);
    return finishWrite(store, s, store.ioStatus, {}, "WriteRecord");
}

bool deleteDataAndReport(StoreState& store, int group, std::int32_t seq) {
    if (group < 1 || group > kMaxGroups) return false;
    GroupCursor& cursor = store.cursors.at(group);
    Notices notices;
    if (!keepDatabaseInPlace(store, notices).ok()) {
        showNotices(notices);
        return false;
    }
    cursor.currentPost = 0;
    readDataAndReport(store, store.ioStatus, group, seq);
    if (store.ioStatus != 0 || !databaseBlocks(store.database).isPostBlock(cursor.currentPost)) return false;
    const Status s = deletePostAndChildren(store, group, cursor.currentPost, notices);
    return finishWrite(store, s, store.ioStatus, notices, "Delete_Data");
}

bool deleteRecordAndReport(StoreState& store, std::int32_t post, int group) {
    Notices notices;
    Status s = keepDatabaseInPlace(store, notices);
    if (s.ok()) s = deleteRecord(store, post, group, notices);
    return finishWrite(store, s, store.ioStatus, notices, "Delete_Record");
}

void freeRecord(StoreState& store, std::int32_t& status, std::int32_t block) {
    OpenDatabase& db = store.database;
    const Status s = status == 0 ? freeBlocks(db, block, 0, store.blockB) : databaseBlocks(db).write(1, db.header);
    status = s.ioStatus();
}

}  // namespace vurn
