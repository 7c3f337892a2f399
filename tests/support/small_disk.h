#pragma once
// A small file system for tests of a disk that fills: a tmpfs of a given size mounted at a
// folder, unmounted again when the object goes (also when the test fails). Mounting needs the
// right to mount, as root has; where it is refused, mounted() is false and why() says why, so
// that the test can skip.
//
//   SmallDisk disk(folder / "disk", 16 << 20);
//   if (!disk.mounted()) GTEST_SKIP() << disk.why();
//   leaveFree(folder / "disk", 4096);   // a file takes all but 4 KiB
#include <cstdint>
#include <filesystem>
#include <string>

namespace vurn::test {

class SmallDisk {
public:
    SmallDisk(std::filesystem::path at, std::int64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why the mount was refused, and what the test needs.
    std::string why() const;

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

// The file system of `folder` as much as `free` bytes from full: a file "filler" in the folder
// takes the rest (nothing when less is free already).
void leaveFree(const std::filesystem::path& folder, std::int64_t free);

}  // namespace vurn::test
