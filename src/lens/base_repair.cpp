/*
 * Rewrites the blocks in place through one buffer, which is read, shown, written back and then
 * filled again from the file. Block 1 supplies the number of the last block, so it must be
 * readable before anything else happens. Lines reach the caller's vector as they are made, and the
 * sync comes once, after the loop.
 */
#include "lens/base_repair.h"

#include "core/text.h"
#include "lens/block_text.h"

namespace vurn {
namespace {

Status failed(const Status& s, std::int32_t n, const char* what) {
    return Status::ioError(s.ioStatus(), "Block " + decimal(n) + " could not be " + what + ": " + s.message());
}

std::string beforeAfterLine(std::int32_t n, const BlockBytes& bytes) {
    const RecordBlock block = decodeBlock(bytes);
    return blockLine(n, block, pipedText(block.textView()));
}

}  // namespace

Status repairBase(BlockFile& file, BlockProgress* progress, std::vector<std::string>& lines) {
    BlockBytes bytes;
    Status s = file.readBlock(1, bytes);
    if (!s.ok()) return failed(s, 1, "read");
    // Taken once, before any rewriting. When it is below 1 the loop does not run and only the
    // title line is added.
    const std::int32_t last = decodeBlock(bytes).last();
    lines.push_back("   rec    next    prev lk_data   seq-#    lk_x    nr_x  text area");
    for (std::int32_t n = 1; n <= last; ++n) {
        s = file.readBlock(n, bytes);
        if (!s.ok()) return failed(s, n, "read");
        lines.push_back(beforeAfterLine(n, bytes));
        s = file.writeBlock(n, bytes);
        if (!s.ok()) return failed(s, n, "written");
        s = file.readBlock(n, bytes);
        if (!s.ok()) return failed(s, n, "read back");
        lines.push_back("   --->");
        lines.push_back(beforeAfterLine(n, bytes));
        if (progress != nullptr) progress->blockDone(n, last);
        if (n == last) break;  // last may be the largest int32_t
    }
    // An error here comes after every line was added, so a full listing alone does not mean
    // success.
    s = file.sync();
    if (!s.ok()) return Status::ioError(s.ioStatus(), "The rewritten blocks could not be made durable: " + s.message());
    return s;
}

}  // namespace vurn
