#include "store/write_back.h"

#include <fcntl.h>
#include <system_error>

namespace vurn {
namespace {

// A file system that cannot start the write-back early leaves it to the next sync: that sync
// then does all of it, as it would without this call.
void startWriteBackOf(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

}  // namespace

BackgroundWriteBack::~BackgroundWriteBack() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriteBack::request() {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { serve(); });
        } catch (const std::system_error&) {
            startWriteBackOf(fd_);
            return;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void BackgroundWriteBack::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        lock.unlock();
        startWriteBackOf(fd_);
        lock.lock();
    }
}

}  // namespace vurn
