#pragma once
// FileOperations: what the record store does with database files as whole files, beside the
// block access of BlockFile: the rolling backups, the restore and the conversion test, copy,
// rename and remove files and compare their modification times.
//
// Production works on disk through std::filesystem (diskFileOperations); tests use the
// in-memory file system, which can fail any of these calls.
//
//   FileOperations& files = diskFileOperations();
//   Status s = files.copyFile("/data/12345678.vdb", "/data/12345678.vd1");   // keeps the time
#include <cstdint>
#include <string>

#include "core/status.h"

namespace vurn {

class FileOperations {
public:
    virtual ~FileOperations() = default;
    virtual bool fileExists(const std::string& path) = 0;
    // The file's last-write time in nanoseconds since 1970-01-01 00:00 UTC.
    virtual Status modifiedTime(const std::string& path, std::int64_t& nanoseconds) = 0;
    // Removes the file; a file that does not exist is no failure.
    virtual Status removeFile(const std::string& path) = 0;
    // Gives the file the name `to` in one step, replacing a file of that name.
    virtual Status renameFile(const std::string& from, const std::string& to) = 0;
    // Copies the file to `to` (replacing it), makes the copy durable and gives it the
    // modification time and the permissions of the original: the backup rotation compares the
    // two times. A file without write permission is copied as any other.
    virtual Status copyFile(const std::string& from, const std::string& to) = 0;
    // The file a whole-file replacement of `path` must take the place of, so that a symbolic
    // link stays a link and the file it leads to gets the new version: the path itself, or
    // for a link the path it leads to through every further link (which need not exist yet).
    //   "/data/K1845.vdb" -> "../archive/K1845.vdb" gives "/data/../archive/K1845.vdb"
    // An error, naming the path, for links that lead round in a ring. By default (a file
    // system without links) the path itself.
    virtual Status replacementTarget(const std::string& path, std::string& target);
};

// Files on disk through std::filesystem; renames and copies are synced to the disk.
FileOperations& diskFileOperations();

}  // namespace vurn
