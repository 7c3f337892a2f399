#pragma once
// An in-memory BlockFileSystem and FileOperations for the store's tests. Each file keeps two
// copies of its bytes: what readers see now, and what the last sync made durable; crash() throws
// away every write not yet synced (a copy, a rename and a removal are durable at once, as the
// disk implementation syncs them). Every write stamps the file with the next tick of a clock, so
// modification times tell versions apart. A FaultPlan makes a chosen call fail, a chosen read
// come back short, a chosen write fail (alone, or with every write after it, as when a disk goes
// away), or a chosen copy, rename or removal fail.
//
//   MemoryFileSystem files;
//   files.faults().failWrite = 3;          // the third write from now on fails
//   ... save a post ...
//   files.crash();                         // power cut: unsynced writes are lost
#include <map>
#include <memory>
#include <set>
#include <string>

#include "store/block_file.h"
#include "store/file_operations.h"

namespace vurn::test {

struct FaultPlan {
    int failCall = 0;              // this read/write/size/sync call (1-based, counted from the plan) fails
    int failWrite = 0;             // this write (1-based) fails
    bool failLaterWrites = false;  // with failWrite: every write after it fails too
    int shortReadCall = 0;         // this call, when it is a read, returns only half a block
    bool failSync = false;         // every sync fails (and makes nothing durable)
    int failFileOperation = 0;     // this copy, rename or removal (1-based) fails
    bool failLaterFileOperations = false;  // with failFileOperation: every one after it fails too
    int ioStatus = 5;              // the status a planned failure reports
};

struct MemoryFileContent {
    std::string bytes;          // as every reader sees them now
    std::string durable;        // as the last sync left them
    std::int64_t modified = 0;  // the tick of the last write
};

class MemoryFileSystem : public BlockFileSystem, public FileOperations {
public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override;
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override;

    bool fileExists(const std::string& path) override { return exists(path); }
    Status modifiedTime(const std::string& path, std::int64_t& nanoseconds) override;
    Status removeFile(const std::string& path) override;
    Status renameFile(const std::string& from, const std::string& to) override;
    Status copyFile(const std::string& from, const std::string& to) override;

    // A file with these bytes, durable already.
    void putFile(const std::string& path, const std::string& bytes);
    // The bytes a reader sees now ("" when there is no such file).
    std::string fileBytes(const std::string& path) const;
    bool exists(const std::string& path) const { return files_.count(path) != 0; }
    // Every file loses what was written after its last sync.
    void crash();
    // Opening the file for writing fails as with a file the user may not change.
    void makeReadOnly(const std::string& path) { readOnly_.insert(path); }
    // The next tick of the clock (every write takes one).
    std::int64_t tick() { return ++clock_; }

    // Sets a new plan and restarts the counts.
    void plan(const FaultPlan& faults);
    const FaultPlan& faults() const { return faults_; }
    int callCount() const { return calls_; }
    int writeCount() const { return writes_; }
    int fileOperationCount() const { return fileOperations_; }

    // Used by the files: counts one call and says whether it fails.
    Status countCall(bool isWrite, bool& shortRead);

private:
    // Counts one copy, rename or removal and says whether it fails.
    Status countFileOperation();
    // Counts a copy or rename of `from` and finds its content.
    Status startFileOperation(const std::string& from, std::shared_ptr<MemoryFileContent>& content);

    std::map<std::string, std::shared_ptr<MemoryFileContent>> files_;
    std::set<std::string> readOnly_;
    FaultPlan faults_;
    int calls_ = 0;
    int writes_ = 0;
    bool writesBroken_ = false;
    int fileOperations_ = 0;
    bool fileOperationsBroken_ = false;
    std::int64_t clock_ = 0;
};

}  // namespace vurn::test
