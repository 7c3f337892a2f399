#pragma once
// Replacing a file's contents so that neither a failed write nor a crash while writing ever
// leaves less than was there. The new bytes go to a temporary file beside the old one (its path
// followed by ".tmp"), are flushed to the disk, and only then take the old file's place in one
// rename; until that rename the old file is untouched, and afterwards the new one is whole.
//
//   Status s = replaceFileContents("/data/K1234.nam", text);
//   if (!s.ok()) WARN("... kunne ikke gemmes: " + s.message());   // the old file is as it was
//
// The two steps are also offered one by one, so a test can stop between them as a crash would.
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

}  // namespace vurn
