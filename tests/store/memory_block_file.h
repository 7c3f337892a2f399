#pragma once
// An in-memory BlockFileSystem for the store's tests. Each file keeps two copies of its bytes:
// what readers see now, and what the last sync made durable; crash() throws away every write
// not yet synced. A FaultPlan makes a chosen call fail, a chosen read come back short, or a
// chosen write fail (alone, or with every write after it, as when a disk goes away).
//
//   MemoryFileSystem files;
//   files.faults().failWrite = 3;          // the third write from now on fails
//   ... save a post ...
//   files.crash();                         // power cut: unsynced writes are lost
#include <map>
#include <memory>
#include <string>

#include "store/block_file.h"

namespace vurn::test {

struct FaultPlan {
    int failCall = 0;              // this read/write/size/sync call (1-based, counted from the plan) fails
    int failWrite = 0;             // this write (1-based) fails
    bool failLaterWrites = false;  // with failWrite: every write after it fails too
    int shortReadCall = 0;         // this call, when it is a read, returns only half a block
    bool failSync = false;         // every sync fails (and makes nothing durable)
    int ioStatus = 5;              // the status a planned failure reports
};

struct MemoryFileContent {
    std::string bytes;    // as every reader sees them now
    std::string durable;  // as the last sync left them
};

class MemoryFileSystem : public BlockFileSystem {
public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override;
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override;

    // A file with these bytes, durable already.
    void putFile(const std::string& path, const std::string& bytes);
    // The bytes a reader sees now ("" when there is no such file).
    std::string fileBytes(const std::string& path) const;
    bool exists(const std::string& path) const { return files_.count(path) != 0; }
    // Every file loses what was written after its last sync.
    void crash();

    // Sets a new plan and restarts the counts.
    void plan(const FaultPlan& faults);
    const FaultPlan& faults() const { return faults_; }
    int callCount() const { return calls_; }
    int writeCount() const { return writes_; }

    // Used by the files: counts one call and says whether it fails.
    Status countCall(bool isWrite, bool& shortRead);

private:
    std::map<std::string, std::shared_ptr<MemoryFileContent>> files_;
    FaultPlan faults_;
    int calls_ = 0;
    int writes_ = 0;
    bool writesBroken_ = false;
};

}  // namespace vurn::test
