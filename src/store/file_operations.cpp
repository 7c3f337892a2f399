#include "store/file_operations.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/system_path.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;

Status failure(const std::error_code& error, const std::string& what) {
    return Status::ioError(error.value() != 0 ? error.value() : EIO, what + ": " + error.message());
}

// Makes a file, or a folder's entries, durable.
Status syncPath(const fs::path& path, bool folder) {
    const int fd = ::open(systemPath(path.string()).c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return failure(std::error_code(errno, std::generic_category()), "open " + path.string());
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) return failure(std::error_code(error, std::generic_category()), "fsync " + path.string());
    return Status::okStatus();
}

Status systemFailure(const std::string& what) { return failure(std::error_code(errno, std::generic_category()), what); }

// Writes all of `bytes` to the descriptor.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The copy of the open file `source` written to `to` through one descriptor: created writable
// for its owner, filled, given the source's modification time, synced, and only then given the
// source's permissions. A database without write permission (mode 444) is copied as well as any
// other: the copy is never opened again for writing, which its mode would refuse.
Status copyOpenFile(int source, const std::string& from, const std::string& to) {
    struct stat original {};
    if (::fstat(source, &original) != 0) return systemFailure("stat " + from);
    const int target = ::open(systemPath(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (target < 0) return systemFailure("open " + to);
    Status s = Status::okStatus();
    std::vector<char> buffer(std::size_t{1} << 20);
    while (s.ok()) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) s = systemFailure("read " + from);
        if (got <= 0) break;
        if (!writeAll(target, buffer.data(), static_cast<std::size_t>(got))) s = systemFailure("write " + to);
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
    if (s.ok() && ::futimens(target, times) != 0) s = systemFailure("futimens " + to);
    if (s.ok() && ::fsync(target) != 0) s = systemFailure("fsync " + to);
    // The permissions are kept where the file system keeps them: one that has none of its own
    // (a memory stick's) refuses the change, and the copy is whole all the same.
    if (s.ok()) static_cast<void>(::fchmod(target, original.st_mode & 07777));
    if (::close(target) != 0 && s.ok()) s = systemFailure("close " + to);
    return s;
}

fs::path folderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

class DiskFileOperations : public FileOperations {
public:
    bool fileExists(const std::string& path) override {
        std::error_code error;
        return fs::is_regular_file(systemPath(path), error);
    }

    Status modifiedTime(const std::string& path, std::int64_t& nanoseconds) override {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(systemPath(path), error);
        if (error) return failure(error, "last_write_time " + path);
        const auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
        nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
        return Status::okStatus();
    }

    Status removeFile(const std::string& path) override {
        std::error_code error;
        fs::remove(systemPath(path), error);
        if (error) return failure(error, "remove " + path);
        return syncPath(folderOf(path), true);
    }

    Status renameFile(const std::string& from, const std::string& to) override {
        std::error_code error;
        fs::rename(systemPath(from), systemPath(to), error);
        if (error) return failure(error, "rename " + from);
        return syncPath(folderOf(to), true);
    }

    Status copyFile(const std::string& from, const std::string& to) override {
        const int source = ::open(systemPath(from).c_str(), O_RDONLY | O_CLOEXEC);
        if (source < 0) return systemFailure("open " + from);
        Status s = copyOpenFile(source, from, to);
        ::close(source);
        return s.ok() ? syncPath(folderOf(to), true) : s;
    }

    Status replacementTarget(const std::string& path, std::string& target) override {
        // The system's own limit of links followed in one path (ELOOP beyond it).
        constexpr int kMostLinks = 40;
        fs::path at = systemPath(path);
        for (int links = 0; links <= kMostLinks; ++links) {
            std::error_code error;
            if (!fs::is_symlink(at, error)) {
                target = pathFromSystem(at.string());
                return Status::okStatus();
            }
            const fs::path next = fs::read_symlink(at, error);
            if (error) return failure(error, "readlink " + pathFromSystem(at.string()));
            at = next.is_absolute() ? next : folderOf(at) / next;
        }
        return failure(std::error_code(ELOOP, std::generic_category()), "links from " + path);
    }
};

}  // namespace

Status FileOperations::replacementTarget(const std::string& path, std::string& target) {
    target = path;
    return Status::okStatus();
}

FileOperations& diskFileOperations() {
    static DiskFileOperations operations;
    return operations;
}

}  // namespace vurn
