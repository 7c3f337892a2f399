#pragma once
// Status: the outcome of a fallible operation of the lower layer. Every file operation returns
// one instead of stopping; the upper-case routines turn it into the classic contract (a logical
// result, the shared I/O status word and a Danish message).
//
//   Status s = file.readBlock(7, block);
//   if (!s.ok()) IOSTAT_ERROR(3, s.ioStatus(), "ReadRecord");
//
// A Status cannot be dropped unread: the compiler refuses a call whose Status is ignored. Where
// a failure changes nothing for the caller (a close after a failure already reported, the
// removal of a temporary file), the call says so and why:
//
//   file->close().ignoreError();  // the write failed and was reported; the close adds nothing
#include <string>
#include <utility>

namespace vurn {

class [[nodiscard]] Status {
public:
    enum class Kind { Ok, IoError, Corruption, InvalidArgument, NotFound, Cancelled };

    Status() = default;
    static Status okStatus() { return Status(); }
    // ioStatus: the number a failed I/O statement would report (positive for errors of the
    // run time, negative for end of file / end of record).
    static Status ioError(int ioStatus, std::string message) {
        return Status(Kind::IoError, ioStatus, std::move(message));
    }
    static Status corruption(std::string message) { return Status(Kind::Corruption, 0, std::move(message)); }
    static Status invalidArgument(std::string message) {
        return Status(Kind::InvalidArgument, 0, std::move(message));
    }
    static Status notFound(std::string message) { return Status(Kind::NotFound, 0, std::move(message)); }
    static Status cancelled(std::string message = {}) { return Status(Kind::Cancelled, 0, std::move(message)); }

    bool ok() const { return kind_ == Kind::Ok; }
    Kind kind() const { return kind_; }
    // The status number for the shared I/O status word: 0 when ok, the I/O status of an I/O
    // error, and 1 for every other failure (so callers that test "status /= 0" see it).
    int ioStatus() const { return kind_ == Kind::Ok ? 0 : (kind_ == Kind::IoError ? ioStatus_ : 1); }
    const std::string& message() const { return message_; }
    // Drops the outcome on purpose; the caller says beside the call why a failure changes
    // nothing for it.
    void ignoreError() const {}

private:
    Status(Kind kind, int ioStatus, std::string message)
        : kind_(kind), ioStatus_(ioStatus), message_(std::move(message)) {}

    Kind kind_ = Kind::Ok;
    int ioStatus_ = 0;
    std::string message_;
};

}  // namespace vurn
