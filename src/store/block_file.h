#pragma once
// BlockFile: the one way the record store touches a database file. Five operations, whole
// 512-byte blocks only, nothing cached: every write goes straight to the operating system,
// because other routines read the same file through a handle of their own meanwhile.
//
// Production opens files through posixFileSystem() (pread/pwrite); tests use an in-memory file
// that can fail a chosen call, give short reads, or lose what was not synced.
//
// One writer per file: a file opened for writing (ReadWrite, Replace) is held for writing until
// its handle is closed. Another open for writing, by this program or any other, is refused with
// kFileInUseStatus and changes nothing (a Replace does not empty the file); opens for reading
// always succeed. On disk the hold is an advisory lock (flock) on the open file, so it follows
// the file through a rename, and the system lets it go when a program ends, even by a crash.
//
//   std::unique_ptr<BlockFile> file;
//   Status s = posixFileSystem().open("/data/12345678.vdb", OpenMode::ReadWrite, file);
//   BlockBytes block;
//   if (s.ok()) s = file->readBlock(1, block);
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/io_status.h"
#include "core/status.h"
#include "store/block_format.h"

namespace vurn {

// The I/O status of an open for writing refused because the file is held for writing elsewhere.
constexpr int kFileInUseStatus = EWOULDBLOCK;

enum class OpenMode {
    ReadOnly,   // an existing file, read access only
    Replace,    // a new empty file, replacing any existing one; read and write access
    ReadWrite,  // an existing file, read and write access
};

// Which file a handle or a path names: two names of one file have the same identity, and a
// file put in the place of another has another.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class BlockFile {
public:
    virtual ~BlockFile() = default;
    // Reads block n (n >= 1). A block that does not lie wholly inside the file is an I/O error
    // with status kEndOfFileStatus.
    virtual Status readBlock(std::int32_t n, BlockBytes& bytes) = 0;
    // Reads `count` whole blocks from block `first` on into bytes (count*512 bytes), for a pass
    // over a whole file. By default one readBlock each; a file may do it in larger reads.
    virtual Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes);
    // True when readBlocks may be called from several threads at once while nothing else uses
    // the file, each with bytes of its own: a pass over the whole file then reads its pieces
    // side by side. False by default, for a file whose reads change what it holds (a count, a
    // block held back, a read that is to fail): such a file is read one call at a time.
    virtual bool allowsParallelReads() const { return false; }
    // Writes block n (n >= 1) at byte (n-1)*512; the file grows when n is past its end.
    virtual Status writeBlock(std::int32_t n, const BlockBytes& bytes) = 0;
    // Writes `count` whole blocks from block `first` on (bytes holds count*512), for a run of
    // adjacent blocks. By default one writeBlock each, in block order; a file may do it in one
    // write. A failure may leave the blocks before the failing one written.
    virtual Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes);
    // The size of the file in bytes.
    virtual Status size(std::int64_t& bytes) = 0;
    // Makes every write so far durable.
    virtual Status sync() = 0;
    // Starts writing to the disk what was written so far, and returns without waiting: nothing
    // is made durable by it, but a large write left unsynced (a renumbering) is then mostly on
    // the disk before the next sync, which need not wait for it. By default nothing.
    virtual void startWriteBack() {}
    // Closes the file; every later call fails.
    virtual Status close() = 0;
    // The identity of the open file. NotFound from a file that no path can lose (kept in
    // memory): there is nothing to compare.
    virtual Status identity(FileIdentity& id);
};

// A block file that hands every call on to another one, for a wrapper that changes a few of
// them (a sync that waits for the close, a block that cannot be read, a write that fails). The
// runs of blocks keep BlockFile's defaults, one readBlock or writeBlock of this wrapper per
// block, so a wrapper that changes single blocks sees every block. A wrapper that leaves the
// blocks alone derives from RunForwardingBlockFile, which passes runs on whole.
//
//   class BadBlockSeven : public ForwardingBlockFile {
//       using ForwardingBlockFile::ForwardingBlockFile;
//       Status readBlock(std::int32_t n, BlockBytes& b) override {
//           return n == 7 ? Status::ioError(5, "bad sector") : ForwardingBlockFile::readBlock(n, b);
//       }
//   };   // a run of blocks 5..9 read through it fails at block 7, as a real bad sector does
class ForwardingBlockFile : public BlockFile {
public:
    explicit ForwardingBlockFile(std::unique_ptr<BlockFile> inner) : inner_(std::move(inner)) {}
    Status readBlock(std::int32_t n, BlockBytes& bytes) override { return inner_->readBlock(n, bytes); }
    Status writeBlock(std::int32_t n, const BlockBytes& bytes) override { return inner_->writeBlock(n, bytes); }
    Status size(std::int64_t& bytes) override { return inner_->size(bytes); }
    Status sync() override { return inner_->sync(); }
    void startWriteBack() override { inner_->startWriteBack(); }
    Status close() override { return inner_->close(); }
    Status identity(FileIdentity& id) override { return inner_->identity(id); }

protected:
    BlockFile& inner() { return *inner_; }
    const BlockFile& inner() const { return *inner_; }

private:
    std::unique_ptr<BlockFile> inner_;
};

// A forwarding block file whose runs of blocks go on whole too: for a wrapper that changes
// nothing about the blocks (a sync, a close).
class RunForwardingBlockFile : public ForwardingBlockFile {
public:
    using ForwardingBlockFile::ForwardingBlockFile;
    Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override {
        return inner().readBlocks(first, count, bytes);
    }
    Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
        return inner().writeBlocks(first, count, bytes);
    }
};

class BlockFileSystem {
public:
    virtual ~BlockFileSystem() = default;
    // The size in bytes of an existing file, without opening it for the store.
    virtual Status fileSize(const std::string& path, std::int64_t& bytes) = 0;
    virtual Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) = 0;
    // The identity of the file the path names now; an I/O error (ENOENT: none) when it names
    // none. NotFound from a file system whose files no path can lose.
    virtual Status pathIdentity(const std::string& path, FileIdentity& id);
    // Which program holds the file for writing, as far as the system can say: "VURN_cenA,
    // proces 4711"; empty when nobody does or the system cannot say.
    virtual std::string writerOf(const std::string& path);
};

// Files on disk, through POSIX open/pread/pwrite/fsync.
BlockFileSystem& posixFileSystem();

}  // namespace vurn
