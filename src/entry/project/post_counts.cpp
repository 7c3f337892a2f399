#include "entry/project/post_counts.h"

#include <algorithm>
#include <memory>

#include "store/block_format.h"

namespace vurn {

bool countPartPosts(BlockFileSystem& files, const std::string& path, PostCounts& counts) {
    counts.fill(0);
    std::unique_ptr<BlockFile> file;
    if (!files.open(path, OpenMode::ReadOnly, file).ok()) return false;
    BlockBytes bytes;
    if (!file->readBlock(1, bytes).ok()) return false;
    const RecordBlock header = decodeBlock(bytes);
    const int parts = std::min(header.nParts(), std::min(kMaxParts, kMaxGroups));
    for (int p = 2; p <= parts; ++p) {
        if (!file->readBlock(p + 1, bytes).ok()) break;
        counts.at(p) = std::max(0, decodeBlock(bytes).nSeq());
    }
    file->close().ignoreError();  // open for reading only
    return true;
}

}  // namespace vurn
