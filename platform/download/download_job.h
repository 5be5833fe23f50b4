// One running download task: its connections, its file, its events and its end.
#pragma once
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "download.h"
#include "fetch_range.h"
#include "platform/internet_handle.h"
#include "internet_source.h"
#include "save_file.h"
#include "shared_ranges.h"
#include "write_gate.h"

namespace platform::download {

class Job final : public RangeSink, public std::enable_shared_from_this<Job> {
public:
    Job(DownloadHandle handle, const DownloadTask& task);
    // Starts the task's own thread; false when it cannot be started.
    bool Start();
    int64_t DoneLength() const { return done_; }
    int64_t TakeSpeedFigure() { return sinceQuery_.exchange(0); }
    // Halts the task and waits up to its stop wait for it to end.
    void Stop();

    bool Halted() const override { return halted_; }
    bool PauseBeforeRetry(int retry) override;
    Opened Open(int64_t from, int64_t last) override;
    DWORD Deliver(int connection, int64_t offset, const char* data, DWORD size) override;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void RunFirstConnection();
    void RunConnection(int connection, Opened opened);
    bool Spawn(std::function<void()> work);
    void WaitForConnections();
    void Finish();
    void Fail(DWORD error);
    void HaltLocked();
    void Emit(int code, intptr_t object, intptr_t length, intptr_t data);
    DWORD ReceiveSize() const;
    Timeouts TimeoutsOfTask() const;

    const DownloadHandle handle_;
    DownloadTask task_;
    Address address_;
    UniqueInternet session_;

    std::atomic<int64_t> done_{0};
    std::atomic<int64_t> sinceQuery_{0};
    std::atomic<bool> halted_{false};

    SharedRanges ranges_;
    // Whoever uses the file passes the gate; once the task has closed it, nothing more goes
    // into the file and no block event is left to come.
    WriteGate gate_;
    SaveFile file_;

    std::mutex stateLock_;
    std::condition_variable changed_;
    int running_ = 0;           // connection threads not yet ended
    Clock::time_point haltedAt_;
    bool stopped_ = false;      // by StopDownload
    bool failed_ = false;
    DWORD failure_ = 0;
    bool ended_ = false;        // the end event has been delivered
};

}  // namespace platform::download
