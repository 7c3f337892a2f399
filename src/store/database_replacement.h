#pragma once
// A database file replaced as a whole by a new version that was built beside it under a passing
// name (an import): the file at the path is held for writing from before the new version is
// begun until it takes the path, so that no other program writes to the file that goes, and
// it is kept as its newest backup copy before anything else is written. When either cannot be
// done, nothing is replaced.
//
//   DatabaseReplacement replacement(store, "/data/K1845.vdb");
//   Status s = replacement.prepare();            // held and backed up (no file there: nothing to do)
//   ... build /data/K1845.import.vdb, close it (synced) ...
//   if (s.ok()) s = replacement.commit("/data/K1845.import.vdb");   // the path holds the new version
#include <memory>
#include <string>
#include <string_view>

#include "core/status.h"
#include "store/block_file.h"
#include "store/store_state.h"

namespace vurn {

// What an import adds to the transcription's number for the passing name it builds the new
// database under, beside the transcription's file: "K1845" -> "K1845.import.vdb".
inline constexpr std::string_view kImportPassingSuffix = ".import";

class DatabaseReplacement {
public:
    DatabaseReplacement(StoreState& store, std::string path) : store_(store), path_(std::move(path)) {}
    ~DatabaseReplacement() { release(); }
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // Holds the file at the path and makes its newest backup copy (12345678.vd1). The
    // kFileInUseStatus error when another program holds it; the backup's error, whose message is
    // the warning to show, when the copy cannot be made. Ok when there is no file yet.
    Status prepare();
    // Renames the whole, closed new version over the path (at the file a link leads to, so that
    // the link stays a link) in one durable step and lets the old file go. On failure the path
    // holds the old file as it was.
    Status commit(const std::string& newVersion);

private:
    void release();

    StoreState& store_;
    std::string path_;
    std::unique_ptr<BlockFile> held_;  // the old file, open only to hold it
};

// What the user is told when prepare() refused: the file another program holds, with what
// follows for the user (inUseConsequence), or the backup copy that could not be made and that
// the file at `path` is therefore not replaced.
std::string replacementRefusedMessage(const StoreState& store, const Status& refused, const std::string& path,
                                      std::string_view inUseConsequence);

}  // namespace vurn
