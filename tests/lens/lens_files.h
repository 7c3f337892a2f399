#pragma once
// What the tool's tests share: a database file in memory, opened as the tool opens it.
#include <memory>
#include <string>

#include "store/block_file.h"
#include "store/memory_block_file.h"

namespace vurn::test {

inline constexpr const char* kLensFile = "/data/12345678.vdb";

// Puts the bytes into the memory file system as kLensFile and opens it.
inline std::unique_ptr<BlockFile> openLensFile(MemoryFileSystem& files, const std::string& bytes,
                                               OpenMode mode = OpenMode::ReadOnly) {
    files.putFile(kLensFile, bytes);
    std::unique_ptr<BlockFile> file;
    if (!files.open(kLensFile, mode, file).ok()) return nullptr;
    return file;
}

}  // namespace vurn::test
