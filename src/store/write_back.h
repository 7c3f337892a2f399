#pragma once
// BackgroundWriteBack: starts the disk on what was written to a file, on a thread of its own, so
// that the caller does not wait while the system hands 25 MB of renumbered posts to the disk (a
// few milliseconds of its time for an insert in the middle of 100,000 posts). It only starts
// the writing: nothing is made durable by it, and the file's syncs stay where they are. A
// request while one is under way is taken up when that one is done; requests meanwhile are one.
//
//   BackgroundWriteBack writeBack(fd);
//   writeBack.request();   // returns at once
//   ...                    // the destructor waits for a start under way: the fd may then close
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vurn {

class BackgroundWriteBack {
public:
    explicit BackgroundWriteBack(int fd) : fd_(fd) {}
    ~BackgroundWriteBack();
    BackgroundWriteBack(const BackgroundWriteBack&) = delete;
    BackgroundWriteBack& operator=(const BackgroundWriteBack&) = delete;

    // Starts the write-back of everything written to the file so far (the thread is started at
    // the first request). Where no thread can be started, it is done here.
    void request();

private:
    void serve();

    int fd_;                         // the open file; it outlives this object
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;         // a write-back is asked for and not yet started
    bool stopping_ = false;          // the file is closing: the thread ends
    std::thread thread_;             // none until the first request
};

}  // namespace vurn
