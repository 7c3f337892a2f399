#pragma once
// Building a new database under a passing name: the file is nobody's until it takes its own
// name, so its writes need not be made durable one record at a time (a sync per record makes a
// large import or extract crawl). SyncAtCloseFileSystem lets the store's syncs of the files it
// opens pass, and makes each file durable once, when it is closed, before it is renamed.
//
//   SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
//   const FileSystemSwap swap(store, syncAtClose);   // the store opens its files through it
//   openBase(store, 3, passingName, false, "N");    // ... appends, each without a sync ...
//   closeBase(store);                                // synced here; false when that failed
//
// For the same reason the writes need not reach the file one at a time either. Given a number of
// blocks to hold, each file keeps up to that many written blocks in memory (reads see them) and
// writes them in runs of adjacent blocks when the bound is reached and at its close: an append
// reads and writes the same few blocks (the new post, the one before it, the part's head), and
// a run of appends then costs a few large writes instead of several calls per record. At the
// bound their write-back to the disk starts at once, without waiting, so that the sync at the
// close finds most of a large file on the disk already. A write
// that fails shows at the write that fills the bound, or at the close. No other handle may read
// the file while it is built: it would not see the blocks held.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/block_file.h"
#include "store/store_state.h"

namespace vurn {

class SyncAtCloseFileSystem : public BlockFileSystem {
    // Shared by the file system and its files: a file may be closed after the file system is gone.
    struct FlushCount {
        std::uint64_t flushes = 0;
        std::uint64_t failed = 0;
    };

    class File : public ForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> inner, std::size_t heldBlocks, std::shared_ptr<FlushCount> count);
        Status readBlock(std::int32_t n, BlockBytes& bytes) override;
        Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override;
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override;
        Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override;
        Status size(std::int64_t& bytes) override;
        Status sync() override { return Status::okStatus(); }
        Status close() override;

    private:
        // The blocks held, written in runs of adjacent blocks; none held afterwards.
        Status writeHeld();
        // The slot of block n in the table of held blocks: the one that holds n, or the empty
        // one where n goes.
        std::size_t slotOf(std::int32_t n) const;

        std::shared_ptr<FlushCount> count_;
        std::size_t heldBlocks_;                  // how many written blocks may wait (0: none)
        std::vector<BlockBytes> held_;            // written blocks not yet in the file
        std::vector<std::int32_t> heldNumbers_;   // their numbers, in the same order
        // Where each held block is in held_: an open-addressed table of at least twice as many
        // slots as blocks may be held (a power of two), so that a probe soon meets the block or
        // an empty slot; emptied in one pass when the blocks go out.
        std::vector<std::int32_t> slotBlock_;     // the block number in each slot, 0 for an empty one
        std::vector<std::size_t> slotPlace_;      // its place in held_
        std::vector<unsigned char> run_;          // a run of adjacent held blocks on its way out
        std::int32_t highestHeld_ = 0;
    };

public:
    // Written blocks a file keeps by default before it writes them: 1 MB, which a large extract
    // or import fills a few hundred times.
    static constexpr std::size_t kDefaultHeldBlocks = 2048;

    // heldBlocks: how many written blocks each file may keep in memory before it writes them
    // (0: none; every write goes to the file at once).
    explicit SyncAtCloseFileSystem(BlockFileSystem& inner, std::size_t heldBlocks = kDefaultHeldBlocks)
        : inner_(inner), heldBlocks_(heldBlocks) {}
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return inner_.fileSize(path, bytes); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::unique_ptr<BlockFile> opened;
        const Status s = inner_.open(path, mode, opened);
        if (s.ok()) file = std::make_unique<File>(std::move(opened), heldBlocks_, count_);
        return s;
    }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return inner_.pathIdentity(path, id); }
    std::string writerOf(const std::string& path) override { return inner_.writerOf(path); }

    // How often the held blocks of its files went out to the disk (a flush), and how often that
    // failed. A writer of records learns from them where one run of its records ends: a record
    // written before a flush is in the file, unless that flush failed; a failed flush takes
    // with it every record whose blocks it held.
    std::uint64_t flushes() const { return count_->flushes; }
    std::uint64_t failedFlushes() const { return count_->failed; }

private:
    BlockFileSystem& inner_;
    std::size_t heldBlocks_;
    std::shared_ptr<FlushCount> count_ = std::make_shared<FlushCount>();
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
