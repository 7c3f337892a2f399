#include "store/chain_check.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_boxes.h"
#include "core/text.h"
#include "store/block_io.h"
#include "store/link_words.h"
#include "store/part_index.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The transcription number a documentation post names: its first value, 8 characters.
std::string numberOfPost(const RecordBlock& post) {
    const std::string_view text = post.textView();
    return fixedWidth(text.substr(0, std::min(text.find('\0'), std::size_t{8})), 8);
}

// Whether a block the list's links name may be a post's first block: no free block, and not a
// continuation block, whose prev and seq-# are both 0 (a post's never are: a first post holds the
// end marker in prev). A walk that strays into a continuation block would take it for a post and
// follow its owner word on as a next link.
bool mayBePost(const RecordBlock& block) {
    return !hasFreeBlockShape(block) && (block.prev() != 0 || block.seq() != 0);
}

// Whether the post in block b, reached along part `part`'s list from `from` (the part's head
// block or one of its posts), is a post of another part's list: the link that named it left the
// part. A post of the part names `from` in its prev (the head as -(part + 1)); one that does not
// is looked for in the other parts' lists, and only where one of them holds it does the link
// count as leaving: a post whose prev alone is damaged stays the part's own.
//   part 1's only post 5 names 8 in its next, the first person's post of part 2, whose prev is
//   -3: part 2's list holds 8, so part 1's list ends at 5.
bool inAnotherPart(OpenDatabase& db, int part, std::int32_t from, const RecordBlock& post, std::int32_t b) {
    const std::int32_t expectedPrev = from == part + 1 ? -(part + 1) : from;
    if (post.prev() == expectedPrev) return false;
    ListPlace place;
    for (int other = 1; other <= db.header.nParts(); ++other) {
        if (other != part && locateInPart(db, other, b, place).ok()) return true;
    }
    return false;
}

// Ends part `part`'s list at post b, whose next names no post of the part: the end marker,
// told once. Said repaired only when the repair is on the disk (a file open for reading only, a
// failing disk: it is not, and the next opening tries again).
void endListAt(OpenDatabase& db, int part, std::int32_t b) {
    const bool repaired = markEndOfList(db, part, b).ok();
    forgetPartIndex(db, part);
    WARN(repaired ? "Slutmarkering repareret" : "Reparationen lykkedes ikke");
}

// The post of part `part`'s list, from post b (read into `post`) on, whose next link names a
// post of another part's list or a block that is no post; 0 when the list stays in its part to
// its end. A deletion follows the list on from the post it deletes (it links the posts around it
// and renumbers those after it): it must not go on into another part.
std::int32_t postLeavingThePart(OpenDatabase& db, int part, std::int32_t b, RecordBlock post) {
    const BlockStore blocks = databaseBlocks(db);
    WalkGuard guard(blocks.last());
    guard.visit(b);
    for (std::int32_t next = post.next(); blocks.isPostBlock(next) && guard.visit(next); next = post.next()) {
        RecordBlock reached;
        if (!blocks.readPost(next, reached).ok()) return 0;
        if (!mayBePost(reached) || inAnotherPart(db, part, b, reached, next)) return b;
        b = next;
        post = reached;
    }
    return 0;
}

}  // namespace

int chainCheckPart(const StoreState& store, int group) {
    if (store.host == nullptr || !store.database.isOpen) return 0;
    const int part = partOfGroup(store.host->form(), group);
    return part >= 1 && part <= store.database.header.nParts() ? part : 0;
}

void checkGroupChain(StoreState& store, int g, ChainCheckProgress& progress) {
    const int part = chainCheckPart(store, g);
    if (part == 0) return;
    OpenDatabase& db = store.database;
    const BlockStore blocks = databaseBlocks(db);
    const bool documentation = g == store.host->form().docGroup;
    GroupCursor& cursor = store.cursors.at(g);
    const std::int32_t endMarker = -(part + 1);
    int restarts = 0;
    bool restart = true;
    while (restart && restarts++ <= blocks.last()) {
        restart = false;
        RecordBlock head;
        if (!blocks.read(part + 1, head).ok()) break;
        cursor.recordCount = head.nSeq();
        std::vector<std::string> numbersSeen;
        WalkGuard guard(blocks.last());
        BatchedBlocks posts(blocks);
        std::int32_t b = head.link();
        std::int32_t from = part + 1;
        bool leftAtHead = false;
        int walked = 0;
        while (blocks.isPostBlock(b) && guard.visit(b)) {
            RecordBlock post;
            if (!posts.readPost(b, post).ok()) break;
            if (!mayBePost(post) || inAnotherPart(db, part, from, post, b)) {
                // The walk never goes on into another part's list (where it would take that
                // part's posts for this one's), nor into a block that is no post. A post's next is
                // mended in that post alone; a head that names such a block is left to the
                // whole-file check, which finds where this part's own posts lie: nothing is
                // written or counted here.
                leftAtHead = from == part + 1;
                if (!leftAtHead) endListAt(db, part, from);
                break;
            }
            ++walked;
            progress.walked(walked, cursor.recordCount);
            std::string duplicateWarning;
            if (g == 1 && walked >= 2) {
                duplicateWarning = "Jeg reparerer databasen - intern fejl";
            } else if (documentation) {
                const std::string number = numberOfPost(post);
                if (std::find(numbersSeen.begin(), numbersSeen.end(), number) != numbersSeen.end()) {
                    duplicateWarning = "Dobbelt dokumentation for " + number + " fjernes";
                }
                numbersSeen.push_back(number);
            }
            if (!duplicateWarning.empty()) {
                // The list after the post is made to end in its own part first.
                if (const std::int32_t leaving = postLeavingThePart(db, part, b, post); leaving != 0) {
                    endListAt(db, part, leaving);
                    if (leaving == b) post.next() = endMarker;
                    if (!posts.forget().ok()) break;
                }
                WARN(duplicateWarning);
                if (deleteDataAndReport(store, g, walked)) {
                    restart = true;
                    break;
                }
                WARN("Reparationen lykkedes ikke");
                // The failed deletion may have written some blocks: read them anew.
                if (!posts.forget().ok()) break;
            }
            if (!blocks.isPostBlock(post.next()) && post.next() != endMarker) {
                endListAt(db, part, b);
                break;
            }
            from = b;
            b = post.next();
        }
        if (!restart && !leftAtHead && walked != head.nSeq()) {
            // Corrected without a word: a count that does not reach the disk is corrected again
            // at the next opening, and the run goes on with the right one.
            writePartCount(db, part, walked).ignoreError();
            cursor.recordCount = walked;
        }
    }
}

}  // namespace vurn
