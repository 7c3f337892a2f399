/*
 * Joins a block and its continuations into one text for display, and writes an edited block back.
 * The shown text has "|" for NUL, and storing an edit turns each "|" into NUL again. That round
 * trip can lose bytes, which editedTextChangesUnseenBytes detects from the stored text.
 */
#include "lens/block_view.h"

#include <algorithm>
#include <set>

#include "core/text.h"
#include "lens/block_text.h"

namespace vurn {
namespace {

Status readBlockOf(BlockFile& file, std::int32_t n, RecordBlock& block) {
    BlockBytes bytes;
    Status s = n >= 1 ? file.readBlock(n, bytes) : Status::invalidArgument("no such block");
    if (!s.ok()) return Status::ioError(s.ioStatus(), "Block " + decimal(n) + " could not be read: " + s.message());
    block = decodeBlock(bytes);
    return s;
}

}  // namespace

Status readShownBlock(BlockFile& file, std::int32_t n, ShownBlock& shown) {
    RecordBlock block;
    Status s = readBlockOf(file, n, block);
    if (!s.ok()) return s;
    std::string text(block.textView());
    std::set<std::int32_t> read{n};
    std::int32_t c = block.nextContinuation();
    // The set ends a chain that loops: with 7 -> 9 -> 7 the second 7 is refused.
    while (c > 0 && text.size() < kShownTextLength && read.insert(c).second) {
        RecordBlock continuation;
        // An unreadable continuation only shortens the text; the call fails just for block n
        // itself.
        if (!readBlockOf(file, c, continuation).ok()) break;
        text += continuation.textView();
        c = continuation.nextContinuation();
    }
    text = fixedWidth(text, kShownTextLength);
    shown.number = n;
    shown.block = block;
    shown.text = std::string(trimRight(pipedText(text)));
    return Status::okStatus();
}

// True for "a|b", whose "|" would be stored as NUL, and for "a", two NULs and "x", whose "x" is
// not shown.
bool editedTextChangesUnseenBytes(std::string_view storedText) {
    const std::size_t pair = firstNulPair(storedText);
    const std::string_view shown = storedText.substr(0, pair);
    if (shown.find('|') != std::string_view::npos) return true;
    return pair != std::string_view::npos && !isBlank(storedText.substr(pair + 2));
}

std::string storedTextOfEdit(std::string_view shownText) {
    std::string text = fixedWidth(shownText, kBlockTextSize);
    std::replace(text.begin(), text.end(), '|', kNul);
    return text;
}

// Reads the block first, so that without an edited text the stored text is kept and only the words
// change.
Status rewriteBlock(BlockFile& file, const BlockRewrite& rewrite) {
    RecordBlock block;
    Status s = readBlockOf(file, rewrite.number, block);
    if (!s.ok()) return s;
    block.words = rewrite.words;
    if (rewrite.editedText) block.setText(storedTextOfEdit(*rewrite.editedText));
    const std::string where = "Block " + decimal(rewrite.number) + " could not be written: ";
    s = file.writeBlock(rewrite.number, encodeBlock(block));
    if (!s.ok()) return Status::ioError(s.ioStatus(), where + s.message());
    s = file.sync();
    if (!s.ok()) return Status::ioError(s.ioStatus(), where + s.message());
    return s;
}

}  // namespace vurn
