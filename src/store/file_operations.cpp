#include "store/file_operations.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace vurn {
namespace {

namespace fs = std::filesystem;

Status failure(const std::error_code& error, const std::string& what) {
    return Status::ioError(error.value() != 0 ? error.value() : EIO, what + ": " + error.message());
}

// Makes a file, or a folder's entries, durable.
Status syncPath(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return failure(std::error_code(errno, std::generic_category()), "open " + path.string());
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) return failure(std::error_code(error, std::generic_category()), "fsync " + path.string());
    return Status::okStatus();
}

fs::path folderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

class DiskFileOperations : public FileOperations {
public:
    bool fileExists(const std::string& path) override {
        std::error_code error;
        return fs::is_regular_file(path, error);
    }

    Status modifiedTime(const std::string& path, std::int64_t& nanoseconds) override {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(path, error);
        if (error) return failure(error, "last_write_time " + path);
        const auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
        nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
        return Status::okStatus();
    }

    Status removeFile(const std::string& path) override {
        std::error_code error;
        fs::remove(path, error);
        if (error) return failure(error, "remove " + path);
        return syncPath(folderOf(path), true);
    }

    Status renameFile(const std::string& from, const std::string& to) override {
        std::error_code error;
        fs::rename(from, to, error);
        if (error) return failure(error, "rename " + from);
        return syncPath(folderOf(to), true);
    }

    Status copyFile(const std::string& from, const std::string& to) override {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(from, error);
        if (!error) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (!error) fs::last_write_time(to, time, error);
        if (error) return failure(error, "copy " + from);
        Status s = syncPath(to, false);
        return s.ok() ? syncPath(folderOf(to), true) : s;
    }

    Status replacementTarget(const std::string& path, std::string& target) override {
        // The system's own limit of links followed in one path (ELOOP beyond it).
        constexpr int kMostLinks = 40;
        fs::path at = path;
        for (int links = 0; links <= kMostLinks; ++links) {
            std::error_code error;
            if (!fs::is_symlink(at, error)) {
                target = at.string();
                return Status::okStatus();
            }
            const fs::path next = fs::read_symlink(at, error);
            if (error) return failure(error, "readlink " + at.string());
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
