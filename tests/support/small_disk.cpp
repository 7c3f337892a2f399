#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vurn::test {

SmallDisk::SmallDisk(std::filesystem::path at, std::int64_t bytes) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        error_ = errno;
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_ && ::umount2(at_.c_str(), 0) != 0) ::umount2(at_.c_str(), MNT_DETACH);
}

std::string SmallDisk::why() const {
    return "a small file system cannot be mounted here (" + std::string(std::strerror(error_)) +
           "); the test of a full disk needs the right to mount a tmpfs, as root has";
}

void leaveFree(const std::filesystem::path& folder, std::int64_t free) {
    struct statvfs space {};
    ASSERT_EQ(::statvfs(folder.c_str(), &space), 0);
    const std::int64_t available = static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
    if (available <= free) return;
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, available - free), 0);
    ::close(fd);
}

}  // namespace vurn::test
