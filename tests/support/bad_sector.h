#pragma once
// Real files of which one block cannot be read, as a bad sector would make it: the file system
// asks the test at each open whether the file opened now has the bad block.
//
//   BadSectorFileSystem bad(17, [](const std::string& path) { return path.ends_with("/K1845.vdb"); });
//   store.fileSystem = &bad;   // every read of block 17 of K1845.vdb fails from now on
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/block_file.h"

namespace vurn::test {

class BadSectorFileSystem : public BlockFileSystem {
    class File : public ForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> inner, std::int32_t bad) : ForwardingBlockFile(std::move(inner)), bad_(bad) {}
        Status readBlock(std::int32_t n, BlockBytes& b) override {
            return n == bad_ ? Status::ioError(5, "bad sector") : ForwardingBlockFile::readBlock(n, b);
        }
        // A bad sector changes nothing of the file: it is read as the disk's file is.
        bool allowsParallelReads() const override { return inner().allowsParallelReads(); }

    private:
        std::int32_t bad_;
    };

public:
    BadSectorFileSystem(std::int32_t badBlock, std::function<bool(const std::string& path)> hasBadBlock)
        : badBlock_(badBlock), hasBadBlock_(std::move(hasBadBlock)) {}
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return posixFileSystem().fileSize(path, bytes); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::unique_ptr<BlockFile> inner;
        const Status s = posixFileSystem().open(path, mode, inner);
        if (!s.ok()) return s;
        if (hasBadBlock_(path)) {
            file = std::make_unique<File>(std::move(inner), badBlock_);
        } else {
            file = std::move(inner);
        }
        return s;
    }
    Status pathIdentity(const std::string& path, FileIdentity& id) override {
        return posixFileSystem().pathIdentity(path, id);
    }

private:
    std::int32_t badBlock_;
    std::function<bool(const std::string&)> hasBadBlock_;
};

}  // namespace vurn::test
