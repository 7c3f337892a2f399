#pragma once
// An in-memory BlockFileSystem and FileOperations for the store's tests. Each file keeps two
// copies of its bytes: what readers see now, and what the last sync made durable; crash() throws
// away every write not yet synced (a copy, a rename and a removal are durable at once, as the
// disk implementation syncs them). Every write stamps the file with the next tick of a clock, so
// modification times tell versions apart. A FaultPlan makes a chosen call fail, a chosen read
// come back short, a chosen write or sync fail (alone, or with every write after it, as when a
// disk goes away), or a chosen copy, rename or removal fail, or give the disk room for only so
// many bytes (a disk that is full refuses what would grow a file, and nothing else).
//
// A file opened for writing is held until its handle is closed, as flock holds a file on disk:
// a second open for writing is refused with kFileInUseStatus (and a Replace empties nothing),
// the hold goes with the file through a rename, and crash() lets every hold go, as the system
// does for a program that ends.
//
// A disk may keep the writes since the last sync in any order when the power goes: crash()
// with a choice keeps any subset of them (each whole, in the order written), which covers every
// order in which some of them reached the disk and the others did not.
//
//   MemoryFileSystem files;
//   files.plan({.failWrite = 3});          // the third write from now on fails
//   ... save a post ...
//   files.crash();                         // power cut: unsynced writes are lost
//   files.crash(path, [](std::size_t k) { return k != 1; });   // all but the second reach the disk
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/block_file.h"
#include "store/file_operations.h"

namespace vurn::test {

struct FaultPlan {
    int failCall = 0;              // this read/write/size/sync call (1-based, counted from the plan) fails
    int failWrite = 0;             // this write (1-based) fails
    bool failLaterWrites = false;  // with failWrite: every write after it fails too
    int shortReadCall = 0;         // this call, when it is a read, returns only half a block
    bool failSync = false;         // every sync fails (and makes nothing durable)
    int failSyncCall = 0;          // this sync (1-based) fails (and makes nothing durable)
    int failFileOperation = 0;     // this copy, rename or removal (1-based) fails
    bool failLaterFileOperations = false;  // with failFileOperation: every one after it fails too
    std::int64_t diskBytes = 0;    // the disk holds this many bytes of all files together (0: no
                                   // limit): a write or copy that needs more fails, ENOSPC
    int ioStatus = 5;              // the status a planned failure reports
};

// One write since the last sync: where, and the bytes written.
struct PendingWrite {
    std::size_t offset = 0;
    std::string bytes;
};

struct MemoryFileContent {
    std::string bytes;                  // as every reader sees them now
    std::string durable;                // as the last sync left them
    std::vector<PendingWrite> pending;  // the writes since the last sync, in order
    bool replaced = false;              // emptied by an open that replaces it since the last sync
    std::int64_t modified = 0;          // the tick of the last write
    const void* writer = nullptr;       // the handle that holds the file for writing (none: nullptr)

    // A sync: the pending writes become durable (the whole content, after a replacing open).
    void makeDurable();
};

class MemoryFileSystem : public BlockFileSystem, public FileOperations {
public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override;
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override;
    // The name given by nameWriters while a handle holds the file for writing; empty otherwise.
    std::string writerOf(const std::string& path) override;
    // How writerOf names the holder of a file ("" : it cannot say, the default).
    void nameWriters(std::string name) { writerName_ = std::move(name); }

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
    // The file keeps, of the writes since its last sync, those `keep` chooses (by their 0-based
    // place in the order written); the others never reached the disk. Every other file crashes
    // as with crash().
    void crash(const std::string& path, const std::function<bool(std::size_t)>& keep);
    // The number of writes to the file since its last sync.
    std::size_t pendingWrites(const std::string& path) const;
    // Opening the file for writing fails as with a file the user may not change.
    void makeReadOnly(const std::string& path) { readOnly_.insert(path); }
    // The next tick of the clock (every write takes one).
    std::int64_t tick() { return ++clock_; }

    // Sets a new plan and restarts the counts.
    void plan(const FaultPlan& faults);
    const FaultPlan& faults() const { return faults_; }
    int callCount() const { return calls_; }
    int syncCount() const { return syncs_; }
    int writeCount() const { return writes_; }
    int fileOperationCount() const { return fileOperations_; }

    // Used by the files: counts one call and says whether it fails.
    Status countCall(bool isWrite, bool& shortRead);
    // Used by the files: counts one sync and says whether it fails.
    bool countSync();
    // Used by the files and copies: ok when the disk has room for `growth` more bytes.
    Status claimSpace(std::int64_t growth) const;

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
    int syncs_ = 0;
    bool writesBroken_ = false;
    int fileOperations_ = 0;
    bool fileOperationsBroken_ = false;
    std::int64_t clock_ = 0;
    std::string writerName_;
};

}  // namespace vurn::test
