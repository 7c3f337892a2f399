#include "core/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

Status writeTemporaryFile(const std::string& temporaryPath, std::string_view bytes) {
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errnoStatus(temporaryPath, errno);
    Status status;
    std::size_t done = 0;
    while (status.ok() && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            status = errnoStatus(temporaryPath, n < 0 ? errno : EIO);
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (status.ok() && ::fsync(fd) != 0) status = errnoStatus(temporaryPath, errno);
    if (::close(fd) != 0 && status.ok()) status = errnoStatus(temporaryPath, errno);
    if (!status.ok()) std::remove(temporaryPath.c_str());
    return status;
}

Status replaceWithTemporary(const std::string& temporaryPath, const std::string& path) {
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporaryPath.c_str());
        return errnoStatus(path, error);
    }
    // The rename itself lasts only once the folder is on the disk; a folder that cannot be
    // flushed (some file systems refuse) leaves the new file in place all the same.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace vurn
