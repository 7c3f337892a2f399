#pragma once
// Building a new database under a passing name: the file is nobody's until it takes its own
// name, so its writes need not be made durable one record at a time (a sync per record makes a
// large import or extract crawl). SyncAtCloseFileSystem lets the store's syncs of the files it
// opens pass, and makes each file durable once, when it is closed, before it is renamed.
//
//   SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
//   const FileSystemSwap swap(store, syncAtClose);   // the store opens its files through it
//   OPEN_BASE(3, passingName, false, "N");           // ... appends, each without a sync ...
//   CLOSE_BASE(3);                                   // synced here; false when that failed
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/block_file.h"
#include "store/store_state.h"

namespace vurn {

class SyncAtCloseFileSystem : public BlockFileSystem {
    class File : public RunForwardingBlockFile {
    public:
        using RunForwardingBlockFile::RunForwardingBlockFile;
        Status sync() override { return Status::okStatus(); }
        Status close() override {
            const Status synced = inner().sync();
            const Status closed = inner().close();
            return synced.ok() ? closed : synced;
        }
    };

public:
    explicit SyncAtCloseFileSystem(BlockFileSystem& inner) : inner_(inner) {}
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return inner_.fileSize(path, bytes); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::unique_ptr<BlockFile> opened;
        const Status s = inner_.open(path, mode, opened);
        if (s.ok()) file = std::make_unique<File>(std::move(opened));
        return s;
    }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return inner_.pathIdentity(path, id); }
    std::string writerOf(const std::string& path) override { return inner_.writerOf(path); }

private:
    BlockFileSystem& inner_;
};

// The store opens its files through another file system while one of these lives.
class FileSystemSwap {
public:
    FileSystemSwap(StoreState& store, BlockFileSystem& replacement) : store_(store), previous_(store.fileSystem) {
        store_.fileSystem = &replacement;
    }
    ~FileSystemSwap() { store_.fileSystem = previous_; }
    FileSystemSwap(const FileSystemSwap&) = delete;
    FileSystemSwap& operator=(const FileSystemSwap&) = delete;

private:
    StoreState& store_;
    BlockFileSystem* previous_;
};

}  // namespace vurn
