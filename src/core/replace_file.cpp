#include "core/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "core/system_path.h"

namespace vurn {
namespace {

Status errnoStatus(const std::string& what, int error) {
    return Status::ioError(error, what + ": " + std::strerror(error));
}

// The folder part of a path ("." for a bare name), for flushing the rename to the disk.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::size_t kPieceSize = 64 * 1024;

// Hands every byte to the open file.
Status writeAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return errnoStatus(path, n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    return Status::okStatus();
}

// Makes what was written to the file durable and closes it; the file is closed either way.
Status syncAndClose(int fd, const std::string& path) {
    Status status;
    if (::fsync(fd) != 0) status = errnoStatus(path, errno);
    if (::close(fd) != 0 && status.ok()) status = errnoStatus(path, errno);
    return status;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

Status writeTemporaryFile(const std::string& temporaryPath, std::string_view bytes) {
    const int fd = ::open(systemPath(temporaryPath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errnoStatus(temporaryPath, errno);
    Status status = writeAll(fd, bytes, temporaryPath);
    if (status.ok()) {
        status = syncAndClose(fd, temporaryPath);
    } else {
        ::close(fd);
    }
    if (!status.ok()) std::remove(systemPath(temporaryPath).c_str());
    return status;
}

Status replaceWithTemporary(const std::string& temporaryPath, const std::string& path) {
    if (std::rename(systemPath(temporaryPath).c_str(), systemPath(path).c_str()) != 0) {
        const int error = errno;
        std::remove(systemPath(temporaryPath).c_str());
        return errnoStatus(path, error);
    }
    // The rename itself lasts only once the folder is on the disk; a folder that cannot be
    // flushed (some file systems refuse) leaves the new file in place all the same.
    const int folder = ::open(systemPath(folderOf(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Status::okStatus();
}

Status replaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string temporary = temporaryPathFor(path);
    const Status written = writeTemporaryFile(temporary, bytes);
    if (!written.ok()) return written;
    return replaceWithTemporary(temporary, path);
}

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)), temporary_(temporaryPathFor(path_)) {}

FileReplacement::~FileReplacement() { abandon(); }

Status FileReplacement::open() {
    abandon();
    fd_ = ::open(systemPath(temporary_).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ < 0 ? errnoStatus(temporary_, errno) : Status::okStatus();
}

Status FileReplacement::write(std::string_view bytes) {
    if (fd_ < 0) return Status::ioError(EBADF, temporary_ + ": not open");
    pending_.append(bytes);
    return pending_.size() < kPieceSize ? Status::okStatus() : flushPending();
}

Status FileReplacement::flushPending() {
    const Status s = writeAll(fd_, pending_, temporary_);
    pending_.clear();
    return s;
}

Status FileReplacement::commit() {
    if (fd_ < 0) return Status::ioError(EBADF, temporary_ + ": not open");
    Status s = flushPending();
    if (!s.ok()) {
        abandon();
        return s;
    }
    s = syncAndClose(fd_, temporary_);
    fd_ = -1;
    if (!s.ok()) {
        std::remove(systemPath(temporary_).c_str());
        return s;
    }
    return replaceWithTemporary(temporary_, path_);
}

void FileReplacement::abandon() {
    pending_.clear();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::remove(systemPath(temporary_).c_str());
}

}  // namespace vurn
