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

}  // namespace

int chainCheckPart(const StoreState& store, int group) {
    if (store.host == nullptr || !store.database.isOpen) return 0;
    const int part = partOfGroup(store.host->form(), group);
    return part >= 1 && part <= store.database.header.nParts() ? part : 0;
}

void checkGroupChain(int g, ChainCheckProgress& progress) {
    StoreState& store = storeState();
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
        int walked = 0;
        while (blocks.isPostBlock(b) && guard.visit(b)) {
            RecordBlock post;
            if (!posts.readPost(b, post).ok()) break;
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
                WARN(duplicateWarning);
                if (deleteDataAndReport(g, walked)) {
                    restart = true;
                    break;
                }
                WARN("Reparationen lykkedes ikke");
                // The failed deletion may have written some blocks: read them anew.
                if (!posts.forget().ok()) break;
            }
            if (!blocks.isPostBlock(post.next()) && post.next() != endMarker) {
                // Said repaired only when the repair is on the disk (a file open for reading only,
                // a failing disk: it is not, and the next opening tries again).
                const bool repaired = markEndOfList(db, part, b).ok();
                forgetPartIndex(db, part);
                WARN(repaired ? "Slutmarkering repareret" : "Reparationen lykkedes ikke");
                break;
            }
            b = post.next();
        }
        if (!restart && walked != head.nSeq()) {
            // Corrected without a word: a count that does not reach the disk is corrected again
            // at the next opening, and the run goes on with the right one.
            writePartCount(db, part, walked).ignoreError();
            cursor.recordCount = walked;
        }
    }
}

}  // namespace vurn
