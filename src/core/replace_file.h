#pragma once
// Replacing a file's contents so that neither a failed write nor a crash while writing ever
// leaves less than was there. The new bytes go to a temporary file beside the old one (its path
// followed by ".tmp"), are flushed to the disk, and only then take the old file's place in one
// rename; until that rename the old file is untouched, and afterwards the new one is whole.
//
//   Status s = replaceFileContents("/data/K1234.nam", text);
//   if (!s.ok()) WARN("... kunne ikke gemmes: " + s.message());   // the old file is as it was
//
// The two steps are also offered one by one, so a test can stop between them as a crash would,
// and as a FileReplacement for contents written piece by piece as they are made (a file larger
// than is worth holding in memory whole).
#include <string>
#include <string_view>

#include "core/status.h"

namespace vurn {

// The temporary file that takes the new contents of path: path + ".tmp".
std::string temporaryPathFor(const std::string& path);

// Writes bytes to the temporary file (replacing a stale one) and flushes them to the disk. On
// failure the temporary file is removed again.
Status writeTemporaryFile(const std::string& temporaryPath, std::string_view bytes);

// Puts the written temporary file in the place of path in one rename, and flushes the folder.
Status replaceWithTemporary(const std::string& temporaryPath, const std::string& path);

// Both steps: the file at path holds bytes, or, on failure, what it held before.
Status replaceFileContents(const std::string& path, std::string_view bytes);

// The new contents of a file written piece by piece into its temporary file, which takes the
// file's place at commit(); a replacement not committed (a failure, an early return) removes
// its temporary file and leaves the file as it was.
//
//   FileReplacement out("/data/dump.csv");
//   Status s = out.open();
//   for (...) if (s.ok()) s = out.write(line);
//   if (s.ok()) s = out.commit();   // the file holds every line now, or what it held before
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file (replacing a stale one).
    Status open();
    // Adds bytes to the contents; they reach the temporary file in pieces of 64 KiB.
    Status write(std::string_view bytes);
    // Flushes the contents to the disk and puts them in the file's place.
    Status commit();

private:
    Status flushPending();
    void abandon();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;          // the open temporary file, -1 before open() and after the end
    std::string pending_;  // written and not yet handed to the temporary file
};

}  // namespace vurn
