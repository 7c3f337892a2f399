#pragma once
// PiecesAhead: the pieces of a pass over a file, read by reading threads ahead of the thread that
// takes them. A pass numbers its pieces 0, 1, 2, ... in the order it takes them (a piece is what
// one read gives: a run of blocks, and whatever the reading thread makes of it); each reading
// thread takes the next piece not yet taken, up to `depth` pieces for each thread ahead of the
// pass (two unless told), and the pass waits for each piece in turn and releases it when it is
// done with it. A deeper reading ahead lets a pass that takes its pieces quickly go on while a
// busy system keeps a reading thread waiting.
//   thread A: piece 0 | piece 2 | ...       (whichever thread is free takes the next piece)
//   thread B: piece 1 | piece 3 | ...
//   pass:               piece 0 used | piece 1 used | ...
// The pieces are taken in order and none after one whose read failed, so every piece before a
// failure is read and the pass, which takes the pieces in order, meets the failure before any
// gap. A system out of threads reads with those it gave; with none, piece 0 fails (EAGAIN). A
// read that runs out of memory fails its piece (ENOMEM) and ends no program.
// Threads: a reading thread touches only the file, its own buffer and the piece it took, handed
// over under the mutex. While the pieces are read nothing else may read the file through a
// handle that allows no reads from several threads at once (BlockFile::allowsParallelReads):
// the pass ends the reading (the object goes) before it reads the file itself.
//
//   PiecesAhead<std::vector<unsigned char>> ahead(runs, 1, [&](std::int32_t k, auto&, auto& run) {
//       return blocks.readRange(first[k], count[k], run);
//   });
//   for (k = 0; k < runs; ++k) { const auto* run = nullptr; s = ahead.wait(k, run); ...; ahead.release(k); }
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/status.h"

namespace vurn {

template <class Piece>
class PiecesAhead {
public:
    // Reads piece k into `piece`, on a reading thread; `bytes` is that thread's own buffer.
    using ReadPiece = std::function<Status(std::int32_t k, std::vector<unsigned char>& bytes, Piece& piece)>;

    // `pieces` pieces read by up to `threads` threads (at least one), each up to `depth` pieces
    // (at least one) ahead of the pass.
    PiecesAhead(std::int32_t pieces, unsigned threads, ReadPiece read, unsigned depth = 2)
        : pieces_(pieces), read_(std::move(read)), wakeAt_(static_cast<std::int32_t>(std::max(depth / 2, 1U))) {
        threads = std::max(threads, 1U);
        slots_.resize(std::max(depth, 1U) * static_cast<std::size_t>(threads));
        threads_.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) {
            try {
                threads_.emplace_back([this](std::stop_token stop) { readAll(stop); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (threads_.empty()) {
            slots_.front().status = Status::ioError(EAGAIN, "no thread to read the file with");
            slots_.front().number = 0;
            failedPiece_ = 0;
        }
    }
    ~PiecesAhead() {
        for (std::jthread& thread : threads_) thread.request_stop();
    }
    PiecesAhead(const PiecesAhead&) = delete;
    PiecesAhead& operator=(const PiecesAhead&) = delete;

    // Waits for piece k (0 <= k < pieces, taken in order); it stays in `piece` until release(k).
    Status wait(std::int32_t k, const Piece*& piece) {
        Slot& slot = slotOf(k);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.number == k; });
        piece = &slot.content;
        return slot.status;
    }
    // The pass is done with piece k: its slot may take the piece slots.size() further on. The
    // reading threads are woken once `wakeAt` slots are free, so a deep reading ahead is read
    // in bursts rather than a piece at each release.
    void release(std::int32_t k) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            released_ = k + 1;
            wake = static_cast<std::int32_t>(slots_.size()) - (taken_ - released_) >= wakeAt_;
        }
        if (wake) changed_.notify_all();
    }

private:
    struct Slot {
        std::int32_t number = -1;  // the piece the slot holds; -1 none yet
        Status status;             // its read
        Piece content;
    };
    Slot& slotOf(std::int32_t k) { return slots_[static_cast<std::size_t>(k) % slots_.size()]; }

    void readAll(std::stop_token stop) {
        std::vector<unsigned char> bytes;
        const auto slotCount = static_cast<std::int32_t>(slots_.size());
        while (true) {
            std::int32_t k = 0;
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [&] { return taken_ - released_ < slotCount; }) || stop.stop_requested()) return;
                if (taken_ > failedPiece_ || taken_ >= pieces_) return;
                k = taken_++;
            }
            Slot& slot = slotOf(k);
            Status s = readOrSayWhy(k, bytes, slot.content);
            const bool failed = !s.ok();
            {
                std::lock_guard lock(mutex_);
                slot.status = std::move(s);
                slot.number = k;
                if (failed) failedPiece_ = std::min(failedPiece_, k);
            }
            changed_.notify_all();
            if (failed) return;
        }
    }

    Status readOrSayWhy(std::int32_t k, std::vector<unsigned char>& bytes, Piece& piece) {
        try {
            return read_(k, bytes, piece);
        } catch (const std::bad_alloc&) {
            return Status::ioError(ENOMEM, "no memory to read piece " + std::to_string(k));
        }
    }

    std::int32_t pieces_;
    ReadPiece read_;
    std::int32_t wakeAt_;  // the free slots at which a release wakes the reading threads
    std::vector<Slot> slots_;
    std::mutex mutex_;  // guards the slots' pieces and statuses and the counts
    std::condition_variable_any changed_;
    std::int32_t taken_ = 0;                // pieces a reading thread has taken
    std::int32_t released_ = 0;             // pieces the pass is done with
    std::int32_t failedPiece_ = INT32_MAX;  // the first piece whose read failed
    std::vector<std::jthread> threads_;     // last: stopped and joined before the rest goes
};

}  // namespace vurn
