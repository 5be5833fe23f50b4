// Writes a large entry's bytes on a thread of its own while the worker inflates the next ones, so
// that a long entry costs its inflate time rather than its inflate and write times added up.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "entry_data.h"

namespace platform::zip {

class WriteBehind {
public:
    // Starts the writing thread; throws std::system_error when no thread can be had.
    WriteBehind();
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Runs `produce` on the caller's thread with a sink that copies the bytes into one of two
    // blocks; each full block goes to `write` on the writing thread while the other fills. The
    // sink answers false once a write failed. Returns once every block handed on is written (also
    // when `produce` throws): true when `produce` and every write succeeded.
    bool Run(const ChunkSink& write, const std::function<bool(const ChunkSink& handOn)>& produce);

    // Large enough that an entry's blocks cost few hand-overs between the threads.
    static constexpr size_t kBlockSize = 1 << 20;

private:
    bool HandOn(const unsigned char* data, size_t size);
    bool Queue();
    bool Drain();
    void Write();

    std::mutex mutex_;
    std::condition_variable forWriter_;  // a block was queued, or the thread is to end
    std::condition_variable forFiller_;  // the queued block is written
    std::vector<unsigned char> blocks_[2];
    size_t filling_ = 0;       // the block being filled; the other one is queued or free
    size_t filled_ = 0;        // bytes in it
    size_t queuedSize_ = 0;
    bool queued_ = false;      // the other block waits for the writer or is being written
    bool failed_ = false;      // a write of this run failed
    bool ending_ = false;
    const ChunkSink* write_ = nullptr;
    std::thread thread_;       // last: starts once everything it reads is set up
};

}  // namespace platform::zip
