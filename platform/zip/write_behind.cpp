/*
 * Runs a producer and a writing thread side by side over two blocks that swap roles. Run lends its
 * sink to the thread, HandOn fills one block, Queue passes it over once the other is free, and
 * Write empties it. Drain ends each run by waiting for the queued block; the thread then idles
 * until the next Run or the destructor.
 */
#include "write_behind.h"

#include <algorithm>
#include <cstring>

namespace platform::zip {

WriteBehind::WriteBehind() : blocks_{std::vector<unsigned char>(kBlockSize), std::vector<unsigned char>(kBlockSize)} {
    thread_ = std::thread([this] { Write(); });
}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    forWriter_.notify_one();
    thread_.join();
}

bool WriteBehind::Run(const ChunkSink& write, const std::function<bool(const ChunkSink& handOn)>& produce) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        write_ = &write;
        failed_ = false;
        filled_ = 0;
    }
    // The writer must be done with `write` and the caller's file before they go, whatever happens.
    struct Drained {
        WriteBehind& behind;
        bool done = false;
        ~Drained() {
            if (!done) behind.Drain();
        }
    } drained{*this};
    bool produced = produce([this](const unsigned char* data, size_t size) { return HandOn(data, size); });
    // The last block is usually only partly full and still has to be queued.
    bool complete = produced && (filled_ == 0 || Queue());
    drained.done = true;
    return Drain() && complete;
}

bool WriteBehind::HandOn(const unsigned char* data, size_t size) {
    while (size > 0) {
        size_t part = std::min(size, kBlockSize - filled_);
        std::memcpy(blocks_[filling_].data() + filled_, data, part);
        filled_ += part;
        data += part;
        size -= part;
        if (filled_ == kBlockSize && !Queue()) return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return !failed_;
}

// Waits for the other block to be free, then hands the filled one to the writer.
bool WriteBehind::Queue() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        forFiller_.wait(lock, [this] { return !queued_; });
        if (failed_) return false;
        queuedSize_ = filled_;
        queued_ = true;
        // Flipped under the lock that sets `queued_`, so the writer finds its block as `filling_ ^
        // 1`: once block 0 is full, `filling_` is 1 and the writer takes 0.
        filling_ ^= 1;
        filled_ = 0;
    }
    forWriter_.notify_one();
    return true;
}

bool WriteBehind::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    forFiller_.wait(lock, [this] { return !queued_; });
    write_ = nullptr;
    filled_ = 0;
    return !failed_;
}

void WriteBehind::Write() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        forWriter_.wait(lock, [this] { return queued_ || ending_; });
        if (!queued_) return;
        const unsigned char* block = blocks_[filling_ ^ 1].data();
        size_t size = queuedSize_;
        const ChunkSink& write = *write_;
        bool skip = failed_;
        // Unlocked so that the filler can go on copying; `queued_` stays true and keeps this block
        // from being refilled.
        lock.unlock();
        bool ok = skip || write(block, size);
        lock.lock();
        // Set before `queued_` clears, so whoever waited for the block also sees the failure.
        if (!ok) failed_ = true;
        queued_ = false;
        forFiller_.notify_one();
    }
}

}  // namespace platform::zip
