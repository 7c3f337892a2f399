#include "store/block_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/system_path.h"
#include "store/write_back.h"

namespace vurn {
namespace {

Status errnoStatus(const char* what) { return Status::ioError(errno, std::string(what) + ": " + std::strerror(errno)); }

Status badBlockNumber(std::int32_t n) {
    return Status::invalidArgument("block number " + std::to_string(n) + " is not a block of a file");
}

off_t blockOffset(std::int32_t n) { return static_cast<off_t>(n - 1) * kBlockSize; }

FileIdentity identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

Status noIdentity() { return Status::notFound("the file is not kept in a folder"); }

// Holds the open file for writing until it is closed. A file system that keeps no locks
// (ENOLCK, EOPNOTSUPP, EINVAL) cannot guard the file: it is written unguarded, as it must be
// writable all the same.
Status holdForWriting(int fd, const std::string& path) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return Status::ioError(kFileInUseStatus, path + " is held for writing elsewhere");
        return Status::okStatus();
    }
    return Status::okStatus();
}

// Whether the path still names the file open on fd (the same device and inode).
bool pathNamesOpenFile(int fd, const std::string& path) {
    struct stat openInfo {};
    struct stat namedInfo {};
    if (::fstat(fd, &openInfo) != 0 || ::stat(systemPath(path).c_str(), &namedInfo) != 0) return false;
    return identityOf(openInfo) == identityOf(namedInfo);
}

// The name the system gives the running program `pid` ("VURN_cenA"); empty when it cannot say.
std::string programName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return pathFromSystem(name);
}

// The process that holds the file (device, inode) with a write lock of flock, from the
// system's list of locks, whose lines read "7: FLOCK  ADVISORY  WRITE 4711 08:01:1234567 0 EOF"
// (a waiting lock has "->" after the number); 0 when none is listed.
long flockWriterOf(const struct stat& info) {
    std::ifstream locks("/proc/locks");
    std::ostringstream wanted;
    wanted << std::hex;
    wanted.width(2);
    wanted.fill('0');
    wanted << major(info.st_dev) << ':';
    wanted.width(2);
    wanted << minor(info.st_dev) << ':' << std::dec << info.st_ino;
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, file;
        long pid = 0;
        fields >> number >> kind;
        if (kind == "->") continue;
        fields >> advisory >> access >> pid >> file;
        if (kind == "FLOCK" && access == "WRITE" && file == wanted.str() && pid > 0) return pid;
    }
    return 0;
}

class PosixBlockFile : public BlockFile {
public:
    explicit PosixBlockFile(int fd) : fd_(fd) {}
    ~PosixBlockFile() override {
        writeBack_.reset();
        if (fd_ >= 0) ::close(fd_);
    }

    Status readBlock(std::int32_t n, BlockBytes& bytes) override {
        return transfer(n, bytes.size(), "read", [&](std::size_t done) {
            return ::pread(fd_, bytes.data() + done, bytes.size() - done, blockOffset(n) + static_cast<off_t>(done));
        });
    }

    Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override {
        if (count < 0) return badBlockNumber(first);
        bytes.resize(static_cast<std::size_t>(count) * kBlockSize);
        return transfer(first, bytes.size(), "read", [&](std::size_t done) {
            return ::pread(fd_, bytes.data() + done, bytes.size() - done, blockOffset(first) + static_cast<off_t>(done));
        });
    }

    // pread changes nothing of the handle: calls from several threads do not meet.
    bool allowsParallelReads() const override { return true; }

    Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
        return transfer(n, bytes.size(), "write", [&](std::size_t done) {
            return ::pwrite(fd_, bytes.data() + done, bytes.size() - done, blockOffset(n) + static_cast<off_t>(done));
        });
    }

    Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
        const std::size_t total = static_cast<std::size_t>(count < 0 ? 0 : count) * kBlockSize;
        if (count < 0 || bytes.size() < total) return badBlockNumber(first);
        return transfer(first, total, "write", [&](std::size_t done) {
            return ::pwrite(fd_, bytes.data() + done, total - done, blockOffset(first) + static_cast<off_t>(done));
        });
    }

    Status size(std::int64_t& bytes) override {
        if (fd_ < 0) return closedStatus();
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return errnoStatus("fstat");
        bytes = static_cast<std::int64_t>(info.st_size);
        return Status::okStatus();
    }

    Status sync() override {
        if (fd_ < 0) return closedStatus();
        if (::fsync(fd_) != 0) return errnoStatus("fsync");
        return Status::okStatus();
    }

    // The caller goes on while the system starts the disk (BackgroundWriteBack).
    void startWriteBack() override {
        if (fd_ < 0) return;
        if (!writeBack_) writeBack_ = std::make_unique<BackgroundWriteBack>(fd_);
        writeBack_->request();
    }

    Status identity(FileIdentity& id) override {
        if (fd_ < 0) return closedStatus();
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return errnoStatus("fstat");
        id = identityOf(info);
        return Status::okStatus();
    }

    Status close() override {
        if (fd_ < 0) return closedStatus();
        writeBack_.reset();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return errnoStatus("close");
        return Status::okStatus();
    }

private:
    // Moves `total` bytes from block n on with step(bytes done so far), retrying short
    // transfers; a read that meets the end of the file first is the end-of-file status.
    template <typename Step>
    Status transfer(std::int32_t n, std::size_t total, const char* what, Step step) {
        if (fd_ < 0) return closedStatus();
        if (n < 1) return badBlockNumber(n);
        std::size_t done = 0;
        while (done < total) {
            const ssize_t moved = step(done);
            if (moved < 0 && errno == EINTR) continue;
            if (moved < 0) return errnoStatus(what);
            if (moved == 0) return Status::ioError(kEndOfFileStatus, "end of file in block " + std::to_string(n));
            done += static_cast<std::size_t>(moved);
        }
        return Status::okStatus();
    }

    static Status closedStatus() { return Status::ioError(EBADF, "the file is closed"); }
    int fd_;
    std::unique_ptr<BackgroundWriteBack> writeBack_;  // none until the first startWriteBack; gone before fd_ closes
};

class PosixFileSystem : public BlockFileSystem {
public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override {
        struct stat info {};
        if (::stat(systemPath(path).c_str(), &info) != 0) return errnoStatus("stat");
        bytes = static_cast<std::int64_t>(info.st_size);
        return Status::okStatus();
    }

    Status pathIdentity(const std::string& path, FileIdentity& id) override {
        struct stat info {};
        if (::stat(systemPath(path).c_str(), &info) != 0) return errnoStatus("stat");
        id = identityOf(info);
        return Status::okStatus();
    }

    std::string writerOf(const std::string& path) override {
        struct stat info {};
        if (::stat(systemPath(path).c_str(), &info) != 0) return {};
        const long pid = flockWriterOf(info);
        if (pid == 0) return {};
        const std::string name = programName(pid);
        return (name.empty() ? std::string() : name + ", ") + "proces " + std::to_string(pid);
    }

    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        int flags = O_CLOEXEC;
        switch (mode) {
            case OpenMode::ReadOnly:
                flags |= O_RDONLY;
                break;
            case OpenMode::Replace:
                // Emptied only once it is held: a file another program writes stays as it is.
                flags |= O_RDWR | O_CREAT;
                break;
            case OpenMode::ReadWrite:
                flags |= O_RDWR;
                break;
        }
        // A writer that renames a new version over the path between our open and our lock
        // leaves us holding a file no path names any more, whose writes nobody would read:
        // the lock counts only while the path still names the locked file, else we open again.
        constexpr int kOpenAttempts = 3;
        for (int attempt = 1;; ++attempt) {
            const int fd = ::open(systemPath(path).c_str(), flags, 0666);
            if (fd < 0) return errnoStatus("open");
            auto opened = std::make_unique<PosixBlockFile>(fd);
            if (mode != OpenMode::ReadOnly) {
                Status s = holdForWriting(fd, path);
                if (s.ok() && !pathNamesOpenFile(fd, path)) {
                    if (attempt < kOpenAttempts) continue;
                    s = Status::ioError(kFileInUseStatus, path + " is replaced by another program while it is opened");
                }
                if (s.ok() && mode == OpenMode::Replace && ::ftruncate(fd, 0) != 0) s = errnoStatus("ftruncate");
                if (!s.ok()) return s;
            }
            file = std::move(opened);
            return Status::okStatus();
        }
    }
};

}  // namespace

Status BlockFile::readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) {
    bytes.resize(static_cast<std::size_t>(count < 0 ? 0 : count) * kBlockSize);
    BlockBytes block;
    for (std::int32_t k = 0; k < count; ++k) {
        Status s = readBlock(first + k, block);
        if (!s.ok()) return s;
        std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(k) * kBlockSize);
    }
    return Status::okStatus();
}

Status BlockFile::writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) {
    if (count < 0 || bytes.size() < static_cast<std::size_t>(count) * kBlockSize) return badBlockNumber(first);
    BlockBytes block;
    for (std::int32_t k = 0; k < count; ++k) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(k) * kBlockSize;
        std::copy(from, from + kBlockSize, block.begin());
        Status s = writeBlock(first + k, block);
        if (!s.ok()) return s;
    }
    return Status::okStatus();
}

Status BlockFile::identity(FileIdentity& /*id*/) { return noIdentity(); }

Status BlockFileSystem::pathIdentity(const std::string& /*path*/, FileIdentity& /*id*/) { return noIdentity(); }

std::string BlockFileSystem::writerOf(const std::string& /*path*/) { return {}; }

BlockFileSystem& posixFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace vurn
