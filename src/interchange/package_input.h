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
//
// A member too large to hold is read in pieces instead, as often as the reader needs, under the
// same checks; a fault it finds at the end (a wrong check sum) comes with the last piece:
//
//   ZipMemberStream stream(package, "K1234.csv");
//   for (Status s = stream.restart(); s.ok() && stream.next(piece, s) && s.ok();) ... piece ...
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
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

class ZipMemberStream;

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
    friend class ZipMemberStream;
    void* zip_ = nullptr;  // the minizip handle while open
    std::string path_;
    std::vector<ZipEntry> entries_;
    std::string comment_;
};

// The bytes of one member or file, read from the start in pieces as often as the reader wants,
// never held whole. next: false at the end (status ok) or at the first fault (status says why,
// in the words load gives); a piece is valid until the next call.
class PackageStream {
public:
    virtual ~PackageStream() = default;
    virtual Status restart() = 0;
    virtual bool next(std::string_view& piece, Status& status) = 0;
};

// One member of an open package, under the checks of load: its declared size under the cap,
// not encrypted, exactly as many bytes as declared and its check sum right. Only one member of
// a package is read at a time.
class ZipMemberStream : public PackageStream {
public:
    ZipMemberStream(ZipPackage& package, std::string name, std::uint64_t maxSize = kMaxMemberSize)
        : package_(package), name_(std::move(name)), maxSize_(maxSize) {}
    ~ZipMemberStream() override;
    ZipMemberStream(const ZipMemberStream&) = delete;
    ZipMemberStream& operator=(const ZipMemberStream&) = delete;
    Status restart() override;
    bool next(std::string_view& piece, Status& status) override;

private:
    void closeMember();
    Status finish();

    ZipPackage& package_;
    std::string name_;
    std::uint64_t maxSize_;
    bool open_ = false;               // the member is the archive's current file, open for reading
    std::uint64_t declared_ = 0;      // the size the archive declares
    std::uint64_t compressed_ = 0;    // its packed size
    std::uint64_t delivered_ = 0;     // bytes given out since the start
    std::vector<char> buffer_;
};

// A single file of a package, its size under the cap.
class FileStream : public PackageStream {
public:
    explicit FileStream(std::string path, std::uint64_t maxSize = kMaxMemberSize)
        : path_(std::move(path)), maxSize_(maxSize) {}
    Status restart() override;
    bool next(std::string_view& piece, Status& status) override;

private:
    std::string path_;
    std::uint64_t maxSize_;
    std::ifstream in_;
    std::vector<char> buffer_;
};

// A member already held in memory, as one piece.
class BufferStream : public PackageStream {
public:
    explicit BufferStream(std::string_view bytes) : bytes_(bytes) {}
    Status restart() override {
        given_ = false;
        return Status::okStatus();
    }
    bool next(std::string_view& piece, Status& status) override {
        status = Status::okStatus();
        if (given_ || bytes_.empty()) return false;
        piece = bytes_;
        given_ = true;
        return true;
    }

private:
    std::string_view bytes_;
    bool given_ = false;
};

// A member name that would lead out of the folder it is unpacked in: an absolute name, a drive,
// or a ".." part ("../x", "a\\..\\b"). A package holding one is refused whole.
bool isUnsafeMemberName(const std::string& name);

// A single file of a package read whole into member, its read position at 0; a file larger than
// maxSize is refused before it is read.
Status loadFile(const std::string& path, MemberBuffer& member, std::uint64_t maxSize = kMaxMemberSize);

}  // namespace vurn
