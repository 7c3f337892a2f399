#pragma once
// Reading a zip package member by member into the member buffer of the line reader. A member
// is trusted in nothing: its declared size must lie under a cap before any memory is taken for
// it, and the bytes the archive actually yields must be exactly that many, their check sum
// right; otherwise the member is refused with the reason and the buffer holds nothing.
//
//   ZipPackage package;
//   if (!package.open("/data/K1234.zip").ok()) ...
//   for (const ZipEntry& entry : package.entries()) ...      // names in archive order
//   MemberBuffer member;
//   Status s = package.load("K1234dok.csv", member);        // member.bytes, consumed 0
#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "interchange/import_line.h"

namespace vurn {

// The largest member a package import takes into memory.
constexpr std::uint64_t kMaxMemberSize = 256ull * 1024 * 1024;

struct ZipEntry {
    std::string name;
    std::uint64_t declaredSize = 0;  // the uncompressed size the archive declares
    std::uint32_t dosDate = 0;       // the modification time as DOS date (high word) and time
};

class ZipPackage {
public:
    ZipPackage() = default;
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    Status open(const std::string& path);
    const std::vector<ZipEntry>& entries() const { return entries_; }
    const std::string& comment() const { return comment_; }
    // The member of that name (the first one, compared as the bytes stand) read whole into
    // member, its read position at 0. maxSize: the cap for this member.
    Status load(const std::string& name, MemberBuffer& member, std::uint64_t maxSize = kMaxMemberSize);

private:
    void* zip_ = nullptr;  // the minizip handle while open
    std::string path_;
    std::vector<ZipEntry> entries_;
    std::string comment_;
};

// A member name that would lead out of the folder it is unpacked in: an absolute name, a drive,
// or a ".." part ("../x", "a\\..\\b"). A package holding one is refused whole.
bool isUnsafeMemberName(const std::string& name);

// A single file of a package read whole into member, its read position at 0; a file larger than
// maxSize is refused before it is read.
Status loadFile(const std::string& path, MemberBuffer& member, std::uint64_t maxSize = kMaxMemberSize);

}  // namespace vurn
