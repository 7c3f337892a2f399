#include "support/stored_posts.h"

#include <memory>

#include "core/text.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "store/block_io.h"
#include "store/data_check.h"
#include "support/temp_folder.h"

namespace vurn::test {

std::vector<StoredPost> storedPosts(const std::filesystem::path& fileName, int part) {
    std::vector<StoredPost> records;
    std::unique_ptr<BlockFile> file;
    if (!posixFileSystem().open(programPath(fileName), OpenMode::ReadOnly, file).ok()) return records;
    auto block = [&file](std::int32_t n, RecordBlock& into) {
        BlockBytes bytes;
        if (!file->readBlock(n, bytes).ok()) return false;
        into = decodeBlock(bytes);
        return true;
    };
    RecordBlock header;
    RecordBlock head;
    if (!block(1, header) || !block(part + 1, head)) return records;
    std::int32_t b = head.link();
    for (int seq = 1; b > header.nParts() + 1 && b <= header.last() && seq <= header.last(); ++seq) {
        RecordBlock post;
        if (!block(b, post) || post.seq() != seq) break;
        std::string text(post.textView());
        RecordBlock continuation;
        for (std::int32_t c = post.lkData(); c > 0 && block(c, continuation); c = continuation.nextContinuation()) {
            text += std::string(continuation.textView());
        }
        StoredPost stored{b, post.lkX(), post.nrX(), {}};
        for (std::size_t at = 0; at < text.size() && text[at] != '\0';) {
            const std::size_t nul = text.find('\0', at);
            stored.values.emplace_back(trimRight(std::string_view(text).substr(at, nul - at)));
            at = nul == std::string::npos ? text.size() : nul + 1;
        }
        records.push_back(stored);
        b = post.next();
    }
    return records;
}

std::vector<std::string> storedColumn(const std::filesystem::path& file, int part, int value) {
    std::vector<std::string> column;
    for (const StoredPost& post : storedPosts(file, part)) {
        const auto at = static_cast<std::size_t>(value);
        column.push_back(at >= 1 && at <= post.values.size() ? post.values[at - 1] : "");
    }
    return column;
}

bool wholeFileIsSound(const std::filesystem::path& file, const FormDefinition& form) {
    std::unique_ptr<BlockFile> opened;
    if (!posixFileSystem().open(programPath(file), OpenMode::ReadOnly, opened).ok()) return false;
    BlockBytes bytes;
    if (!opened->readBlock(1, bytes).ok()) return false;
    const RecordBlock header = decodeBlock(bytes);
    const BlockStore blocks(opened.get(), header, /*readOnly=*/true);
    bool whole = false;
    std::vector<std::int32_t> postCounts;
    return analyseWholeFile(blocks, form, false, whole, postCounts).ok() && whole;
}

}  // namespace vurn::test
