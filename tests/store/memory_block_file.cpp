/*
 * Keeps files in memory so that tests can plan failures, crashes and a full disk. Each name leads
 * to a shared content, and the handles given out by open read and write whole blocks in it, asking
 * the file system at each read, write, size or sync whether that call is to fail. A write shows in
 * the visible bytes at once but also waits in a pending list until a sync carries it into the
 * durable bytes. A crash rebuilds the visible bytes from the durable ones. Planned failures are
 * numbered from the last call of plan, which sets the counters back to zero.
 */
#include "store/memory_block_file.h"

#include <algorithm>
#include <cerrno>

namespace vurn::test {
namespace {

// An open handle. It shares ownership of the content, so it keeps working on the same bytes after
// the name is removed, renamed over or given a new content. It holds the file system by reference,
// which must therefore outlive its use.
class MemoryBlockFile : public BlockFile {
public:
    MemoryBlockFile(MemoryFileSystem& owner, std::shared_ptr<MemoryFileContent> content, bool writable)
        : owner_(owner), content_(std::move(content)), writable_(writable) {
        // Claims the content for this handle. The check in open has already refused a second
        // writer, so no other claim is overwritten.
        if (writable_) content_->writer = this;
    }
    ~MemoryBlockFile() override { release(); }

    // Gives a whole block or an error, never part of one: the caller's buffer is left alone unless
    // all the bytes are there.
    Status readBlock(std::int32_t n, BlockBytes& bytes) override {
        if (!content_) return closed();
        bool shortRead = false;
        Status s = owner_.countCall(false, shortRead);
        if (!s.ok()) return s;
        if (n < 1) return Status::invalidArgument("block number below 1");
        const std::size_t offset = static_cast<std::size_t>(n - 1) * kBlockSize;
        const std::string& data = content_->bytes;
        // Compares before subtracting, because the sizes are unsigned and an offset past the end
        // would wrap round to a huge number.
        std::size_t available = offset < data.size() ? std::min<std::size_t>(kBlockSize, data.size() - offset) : 0;
        // A planned short read leaves at most half a block, so it ends in the same end-of-file
        // error as a file that is really cut off.
        if (shortRead) available = std::min<std::size_t>(available, kBlockSize / 2);
        if (available < static_cast<std::size_t>(kBlockSize)) {
            return Status::ioError(kEndOfFileStatus, "end of file in block " + std::to_string(n));
        }
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), kBlockSize, bytes.begin());
        return Status::okStatus();
    }

    Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
        if (!content_) return closed();
        bool shortRead = false;
        // Counted before the checks below, so a write refused for a read-only handle or a bad
        // block number still moves the counters.
        Status s = owner_.countCall(true, shortRead);
        if (!s.ok()) return s;
        if (!writable_) return Status::ioError(EBADF, "the file is open for reading only");
        if (n < 1) return Status::invalidArgument("block number below 1");
        const std::size_t offset = static_cast<std::size_t>(n - 1) * kBlockSize;
        std::string& data = content_->bytes;
        // Writing past the end fills the gap with zeros: block 3 in a file of one block makes it
        // three blocks long. The space is claimed before the resize, so a full disk leaves the
        // bytes as they were.
        if (data.size() < offset + kBlockSize) {
            s = owner_.claimSpace(static_cast<std::int64_t>(offset + kBlockSize - data.size()));
            if (!s.ok()) return s;
            data.resize(offset + kBlockSize, '\0');
        }
        std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
        // The write is kept with its offset and in order, so that a sync can replay it and a crash
        // can keep or drop it singly.
        content_->pending.push_back({offset, std::string(bytes.begin(), bytes.end())});
        content_->modified = owner_.tick();
        return Status::okStatus();
    }

    Status size(std::int64_t& bytes) override {
        if (!content_) return closed();
        bool shortRead = false;
        Status s = owner_.countCall(false, shortRead);
        if (!s.ok()) return s;
        bytes = static_cast<std::int64_t>(content_->bytes.size());
        return Status::okStatus();
    }

    Status sync() override {
        if (!content_) return closed();
        bool shortRead = false;
        // A sync counts as a call but not as a write. If this planned failure strikes, the sync
        // counter below does not move.
        Status s = owner_.countCall(false, shortRead);
        if (!s.ok()) return s;
        // A failed sync returns before anything is made durable, so the pending writes stay
        // pending.
        if (owner_.countSync()) return Status::ioError(owner_.faults().ioStatus, "planned failure of a sync");
        content_->makeDurable();
        return Status::okStatus();
    }

    Status close() override {
        if (!content_) return closed();
        // The claim must be given up while the content is still at hand; a second close finds none
        // and reports a closed file.
        release();
        content_.reset();
        return Status::okStatus();
    }

private:
    void release() {
        // Only the handle that holds the claim may clear it. After a crash has cleared the writer,
        // an older handle that closes late must not free a file that a newer one has claimed.
        if (content_ && content_->writer == this) content_->writer = nullptr;
    }

    static Status closed() { return Status::ioError(EBADF, "the file is closed"); }
    MemoryFileSystem& owner_;
    std::shared_ptr<MemoryFileContent> content_;
    bool writable_;
};

}  // namespace

Status MemoryFileSystem::fileSize(const std::string& path, std::int64_t& bytes) {
    const auto it = files_.find(path);
    if (it == files_.end()) return Status::ioError(ENOENT, "no such file: " + path);
    bytes = static_cast<std::int64_t>(it->second->bytes.size());
    return Status::okStatus();
}

// Only the writing modes are refused for a protected or held file; reading is allowed beside a
// writer. Replace creates a missing file, while the other modes report it as missing.
Status MemoryFileSystem::open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) {
    auto it = files_.find(path);
    if (mode != OpenMode::ReadOnly && readOnly_.count(path) != 0) {
        return Status::ioError(EACCES, "permission denied: " + path);
    }
    if (mode != OpenMode::ReadOnly && it != files_.end() && it->second->writer != nullptr) {
        return Status::ioError(kFileInUseStatus, path + " is held for writing elsewhere");
    }
    if (mode == OpenMode::Replace) {
        if (it == files_.end()) it = files_.emplace(path, std::make_shared<MemoryFileContent>()).first;
        it->second->bytes.clear();
        // The durable bytes are left alone here, so until a sync a crash brings the old contents
        // back.
        it->second->replaced = true;
        it->second->modified = tick();
    } else if (it == files_.end()) {
        return Status::ioError(ENOENT, "no such file: " + path);
    }
    file = std::make_unique<MemoryBlockFile>(*this, it->second, mode != OpenMode::ReadOnly);
    return Status::okStatus();
}

std::string MemoryFileSystem::writerOf(const std::string& path) {
    const auto it = files_.find(path);
    return it != files_.end() && it->second->writer != nullptr ? writerName_ : std::string();
}

void MemoryFileSystem::putFile(const std::string& path, const std::string& bytes) {
    // A new content is put in, durable from the start. A handle already open keeps the former
    // content, as when another file takes over the name.
    files_[path] = std::make_shared<MemoryFileContent>(MemoryFileContent{.bytes = bytes, .durable = bytes, .pending = {}, .modified = tick()});
}

Status MemoryFileSystem::modifiedTime(const std::string& path, std::int64_t& nanoseconds) {
    const auto it = files_.find(path);
    if (it == files_.end()) return Status::ioError(ENOENT, "no such file: " + path);
    nanoseconds = it->second->modified;
    return Status::okStatus();
}

Status MemoryFileSystem::removeFile(const std::string& path) {
    Status s = countFileOperation();
    // Removing a name that does not exist succeeds, and handles still open keep the content alive.
    if (s.ok()) files_.erase(path);
    return s;
}

Status MemoryFileSystem::renameFile(const std::string& from, const std::string& to) {
    std::shared_ptr<MemoryFileContent> content;
    Status s = startFileOperation(from, content);
    if (!s.ok()) return s;
    // The content itself moves, so its writer and pending writes follow it to the new name, and
    // what stood there loses its name. A crash does not undo the rename.
    files_.erase(from);
    files_[to] = std::move(content);
    return s;
}

Status MemoryFileSystem::copyFile(const std::string& from, const std::string& to) {
    std::shared_ptr<MemoryFileContent> source;
    Status s = startFileOperation(from, source);
    // Only the growth over the file being replaced is claimed: 5 blocks copied over 3 need room
    // for 2, and a smaller copy needs none.
    if (s.ok()) s = claimSpace(static_cast<std::int64_t>(source->bytes.size()) - static_cast<std::int64_t>(fileBytes(to).size()));
    // The copy is durable at once and keeps the source's modification time, but takes over neither
    // its writer nor its pending writes.
    if (s.ok()) files_[to] = std::make_shared<MemoryFileContent>(
            MemoryFileContent{.bytes = source->bytes, .durable = source->bytes, .pending = {}, .modified = source->modified});
    return s;
}

Status MemoryFileSystem::startFileOperation(const std::string& from, std::shared_ptr<MemoryFileContent>& content) {
    Status s = countFileOperation();
    if (!s.ok()) return s;
    const auto it = files_.find(from);
    if (it == files_.end()) return Status::ioError(ENOENT, "no such file: " + from);
    content = it->second;
    return s;
}

std::string MemoryFileSystem::fileBytes(const std::string& path) const {
    const auto it = files_.find(path);
    return it == files_.end() ? std::string() : it->second->bytes;
}

void MemoryFileContent::makeDurable() {
    // After a replacement the old durable bytes no longer form the base, so the visible bytes are
    // taken whole. Otherwise the pending writes are replayed in order, and the later of two writes
    // to one block wins.
    if (replaced) {
        durable = bytes;
    } else {
        for (const PendingWrite& write : pending) {
            if (durable.size() < write.offset + write.bytes.size()) durable.resize(write.offset + write.bytes.size(), '\0');
            std::copy(write.bytes.begin(), write.bytes.end(), durable.begin() + static_cast<std::ptrdiff_t>(write.offset));
        }
    }
    replaced = false;
    pending.clear();
}

void MemoryFileSystem::crash() {
    crash("", [](std::size_t) { return false; });
}

// The callback is asked by position in the pending list and only for the named file; the other
// files lose all their pending writes. Keeping 0 and 2 of three writes, for example, imitates a
// disk that wrote them out of order.
void MemoryFileSystem::crash(const std::string& path, const std::function<bool(std::size_t)>& keep) {
    for (auto& [name, content] : files_) {
        std::vector<PendingWrite> kept;
        for (std::size_t k = 0; name == path && k < content->pending.size(); ++k) {
            if (keep(k)) kept.push_back(content->pending[k]);
        }
        // Must be cleared before makeDurable, which would otherwise take the visible bytes whole
        // and let an unsynced replacement survive.
        content->replaced = false;
        content->writer = nullptr;
        content->pending = std::move(kept);
        content->makeDurable();
        content->bytes = content->durable;
    }
}

std::size_t MemoryFileSystem::pendingWrites(const std::string& path) const {
    const auto it = files_.find(path);
    return it == files_.end() ? 0 : it->second->pending.size();
}

bool MemoryFileSystem::countSync() {
    ++syncs_;
    return faults_.failSync || syncs_ == faults_.failSyncCall;
}

Status MemoryFileSystem::claimSpace(std::int64_t growth) const {
    // A limit of zero or less means a disk without limit. With a limit of 100 and 60 in use, a
    // growth of 40 passes and 41 fails.
    if (faults_.diskBytes <= 0 || growth <= 0) return Status::okStatus();
    std::int64_t used = 0;
    for (const auto& [name, content] : files_) used += static_cast<std::int64_t>(content->bytes.size());
    if (used + growth <= faults_.diskBytes) return Status::okStatus();
    return Status::ioError(ENOSPC, "no space left on the disk");
}

void MemoryFileSystem::plan(const FaultPlan& faults) {
    faults_ = faults;
    calls_ = 0;
    writes_ = 0;
    syncs_ = 0;
    writesBroken_ = false;
    fileOperations_ = 0;
    fileOperationsBroken_ = false;
}

Status MemoryFileSystem::countFileOperation() {
    ++fileOperations_;
    // The counter is raised before the comparison, so the first operation is number 1. Once the
    // broken flag is set, every later operation fails too, until a new plan.
    const bool planned = fileOperations_ == faults_.failFileOperation || fileOperationsBroken_;
    if (fileOperations_ == faults_.failFileOperation && faults_.failLaterFileOperations) fileOperationsBroken_ = true;
    if (planned) return Status::ioError(faults_.ioStatus, "planned failure of file operation " + std::to_string(fileOperations_));
    return Status::okStatus();
}

Status MemoryFileSystem::countCall(bool isWrite, bool& shortRead) {
    ++calls_;
    if (isWrite) ++writes_;
    // Only the call with exactly this number is cut short. Writes never are, though they use up
    // numbers in the same count.
    shortRead = !isWrite && calls_ == faults_.shortReadCall;
    // A write can be hit by its number among all calls or among writes alone: after two reads, the
    // first write is call 3 and write 1.
    const bool planned = calls_ == faults_.failCall || (isWrite && writes_ == faults_.failWrite) ||
                         (isWrite && writesBroken_);
    if (isWrite && writes_ == faults_.failWrite && faults_.failLaterWrites) writesBroken_ = true;
    if (planned) return Status::ioError(faults_.ioStatus, "planned failure of call " + std::to_string(calls_));
    return Status::okStatus();
}

}  // namespace vurn::test
