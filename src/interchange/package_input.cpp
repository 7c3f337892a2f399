/*
 * Opens a zip package or a single file and delivers its bytes in pieces of at most 64 KiB, or
 * gathers them whole through readWhole, which load and loadFile share. ZipPackage owns the minizip
 * handle; a ZipMemberStream borrows it and moves its current file, so the package must outlive its
 * streams. restart makes the checks that need no data and must succeed before next delivers
 * anything. For a zip member, next counts the bytes and leaves the final judgement to finish.
 */
#include "interchange/package_input.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <fstream>
#include <vector>
#include <system_error>
#include <filesystem>

#include "core/system_path.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kMaxNameSize = 1024;
constexpr std::size_t kMaxCommentSize = 65535;
constexpr unsigned kReadChunk = 1 << 16;

Status damaged(const std::string& path, const std::string& what) {
    return Status::corruption("Zip-filen " + path + " er beskadiget: " + what);
}

// Whether the current member's data unpack to more bytes than it declares. The reader stops at
// the declared size, so such a member shows only as a wrong check sum; its raw data are
// unpacked once more here, counting and keeping nothing, to tell the two apart.
bool unpacksToMoreThanDeclared(unzFile zip, std::uint64_t compressedSize, std::uint64_t declaredSize) {
    int method = 0;
    int level = 0;
    // The last argument asks for the raw packed bytes, so that the inflate below does the
    // unpacking and is not held to the declared size.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return false;
    bool more = method == 0 && compressedSize > declaredSize;
    z_stream stream{};
    // Negative window bits mean a bare deflate stream without a zlib header, which is how zip
    // keeps it.
    if (method == Z_DEFLATED && inflateInit2(&stream, -MAX_WBITS) == Z_OK) {
        std::vector<unsigned char> packed(kReadChunk);
        std::vector<unsigned char> unpacked(kReadChunk);
        std::uint64_t produced = 0;
        int inflated = Z_OK;
        for (int got = unzReadCurrentFile(zip, packed.data(), kReadChunk); got > 0 && inflated == Z_OK && !more;
             got = unzReadCurrentFile(zip, packed.data(), kReadChunk)) {
            stream.next_in = packed.data();
            stream.avail_in = static_cast<uInt>(got);
            // One packed chunk may fill the output buffer many times, so it is inflated until its
            // input is used up. Crossing the declared size stops both loops: a member declaring 10
            // bytes is given up once more than 10 have come out.
            while (stream.avail_in > 0 && inflated == Z_OK && !more) {
                stream.next_out = unpacked.data();
                stream.avail_out = kReadChunk;
                inflated = inflate(&stream, Z_NO_FLUSH);
                produced += kReadChunk - stream.avail_out;
                more = produced > declaredSize;
            }
        }
        inflateEnd(&stream);
    }
    unzCloseCurrentFile(zip);
    return more;
}

// The whole of a stream into member, its read position at 0; nothing when it fails.
Status readWhole(PackageStream& stream, MemberBuffer& member) {
    member.bytes.clear();
    member.consumed = 0;
    Status status = stream.restart();
    std::string bytes;
    std::string_view piece;
    while (status.ok() && stream.next(piece, status)) bytes.append(piece);
    // The bytes are gathered apart and moved in only here, because next also returns false on a
    // fault and member must then stay empty.
    if (status.ok()) member.bytes = std::move(bytes);
    return status;
}

}  // namespace

ZipPackage::~ZipPackage() {
    if (zip_ != nullptr) unzClose(static_cast<unzFile>(zip_));
}

Status ZipPackage::open(const std::string& path) {
    if (zip_ != nullptr) unzClose(static_cast<unzFile>(zip_));
    entries_.clear();
    comment_.clear();
    path_ = path;
    // zip_ is assigned whatever the outcome, so the handle closed above is never closed again by
    // the destructor.
    zip_ = unzOpen(systemPath(path).c_str());
    if (zip_ == nullptr) return Status::notFound("Zip-filen " + path + " kan ikke \xE5" "bnes");
    const unzFile zip = static_cast<unzFile>(zip_);
    std::string comment(kMaxCommentSize, '\0');
    const int commentLength = unzGetGlobalComment(zip, comment.data(), static_cast<uLong>(comment.size()));
    if (commentLength > 0) comment_ = comment.substr(0, static_cast<std::size_t>(commentLength));
    int at = unzGoToFirstFile(zip);
    for (; at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info info{};
        // minizip adds a closing zero only when the name is shorter than the size it is given; the
        // extra zeroed byte ends a name that fills it.
        char name[kMaxNameSize + 1] = {};
        if (unzGetCurrentFileInfo(zip, &info, name, kMaxNameSize, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return damaged(path, "et medlems navn kan ikke l\xE6ses");
        }
        entries_.push_back(ZipEntry{name, info.uncompressed_size, static_cast<std::uint32_t>(info.dosDate)});
    }
    // The list of members ends where the archive says it does, with as many members as it says.
    unz_global_info global{};
    const bool counted = unzGetGlobalInfo(zip, &global) == UNZ_OK;
    // at keeps the reason the walk stopped. If the archive claims 5 members and the walk breaks
    // after 3, the message says 3 of 5.
    if (at != UNZ_END_OF_LIST_OF_FILE || !counted || global.number_entry != entries_.size()) {
        return damaged(path, "listen over filerne i den er afbrudt - " + decimal(static_cast<long long>(entries_.size())) +
                                 " af " + decimal(static_cast<long long>(counted ? global.number_entry : 0)) + " kan l\xE6ses");
    }
    return Status::okStatus();
}

Status ZipPackage::load(const std::string& name, MemberBuffer& member, std::uint64_t maxSize) {
    ZipMemberStream stream(*this, name, maxSize);
    return readWhole(stream, member);
}

ZipMemberStream::~ZipMemberStream() { closeMember(); }

void ZipMemberStream::closeMember() {
    if (open_) unzCloseCurrentFile(static_cast<unzFile>(package_.zip_));
    open_ = false;
}

Status ZipMemberStream::restart() {
    closeMember();
    delivered_ = 0;
    const unzFile zip = static_cast<unzFile>(package_.zip_);
    const std::string& path = package_.path_;
    if (zip == nullptr) return Status::invalidArgument("Ingen zip-fil er \xE5" "ben");
    // The 1 makes the comparison case-sensitive. A hit also makes the member the archive's current
    // file, on which the calls below work.
    if (unzLocateFile(zip, name_.c_str(), 1) != UNZ_OK) return Status::notFound(name_ + " findes ikke i " + path);
    unz_file_info info{};
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return damaged(path, name_ + " kan ikke l\xE6ses");
    }
    if (info.uncompressed_size > maxSize_) {
        return damaged(path, name_ + " siger sig at fylde " + decimal(static_cast<long long>(info.uncompressed_size)) +
                                 " bytes, mere end " + decimal(static_cast<long long>(maxSize_)));
    }
    // Bit 0 of a zip entry's flags marks encryption.
    if ((info.flag & 1u) != 0) return damaged(path, name_ + " er krypteret og kan ikke l\xE6ses");
    if (unzOpenCurrentFile(zip) != UNZ_OK) return damaged(path, name_ + " kan ikke \xE5" "bnes");
    open_ = true;
    declared_ = info.uncompressed_size;
    compressed_ = info.compressed_size;
    return Status::okStatus();
}

bool ZipMemberStream::next(std::string_view& piece, Status& status) {
    status = Status::okStatus();
    // After the end or a fault the member is closed, and a further call gives false with status
    // ok, so the fault must be taken from the call that reports it.
    if (!open_) return false;
    buffer_.resize(kReadChunk);
    const int got = unzReadCurrentFile(static_cast<unzFile>(package_.zip_), buffer_.data(), kReadChunk);
    if (got == 0) {
        status = finish();
        return false;
    }
    if (got < 0 || delivered_ + static_cast<std::uint64_t>(got) > declared_) {
        closeMember();
        status = damaged(package_.path_, name_ + (got < 0 ? " kan ikke pakkes ud" : " fylder mere end det siger"));
        return false;
    }
    delivered_ += static_cast<std::uint64_t>(got);
    piece = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
    return true;
}

// The end of the member: as many bytes as it declares, and its check sum right.
Status ZipMemberStream::finish() {
    const unzFile zip = static_cast<unzFile>(package_.zip_);
    // minizip compares the check sum on closing, and only when all declared bytes were read; hence
    // a short member is told apart by its count before the close result is looked at.
    const int closed = unzCloseCurrentFile(zip);
    open_ = false;
    if (delivered_ != declared_) return damaged(package_.path_, name_ + " fylder mindre end det siger");
    if (closed == UNZ_OK) return Status::okStatus();
    return damaged(package_.path_, name_ + (unpacksToMoreThanDeclared(zip, compressed_, declared_) ? " fylder mere end det siger"
                                                                                                  : " har en forkert kontrolsum"));
}

Status FileStream::restart() {
    in_.close();
    // Reading to the end leaves the eof and fail flags set, and closing a stream that is not open
    // sets fail; both must go before the file is opened.
    in_.clear();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(systemPath(path_), error);
    if (error) return Status::notFound("Filen " + path_ + " kan ikke l\xE6ses");
    if (size > maxSize_) {
        return Status::corruption("Filen " + path_ + " fylder " + decimal(static_cast<long long>(size)) +
                                  " bytes, mere end " + decimal(static_cast<long long>(maxSize_)));
    }
    in_.open(systemPath(path_), std::ios::binary);
    if (!in_) return Status::ioError(5, "Filen " + path_ + " kan ikke l\xE6ses");
    return Status::okStatus();
}

bool FileStream::next(std::string_view& piece, Status& status) {
    status = Status::okStatus();
    if (!in_.is_open()) return false;
    buffer_.resize(kReadChunk);
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    // A short last read sets the fail flag though it brought bytes, so bad() and the count decide.
    // A file of 70000 bytes comes as 65536, then 4464, then 0, which ends it.
    const std::streamsize got = in_.gcount();
    if (in_.bad()) {
        in_.close();
        status = Status::ioError(5, "Filen " + path_ + " kan ikke l\xE6ses");
        return false;
    }
    if (got <= 0) {
        in_.close();
        return false;
    }
    piece = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
    return true;
}

bool isUnsafeMemberName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) return true;
    std::size_t start = 0;
    // Both separators cut the name on every platform. In "a/../b" the second part runs from 2 to 4
    // and is refused; "a..b" is one part and passes.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

Status loadFile(const std::string& path, MemberBuffer& member, std::uint64_t maxSize) {
    FileStream stream(path, maxSize);
    return readWhole(stream, member);
}

}  // namespace vurn
