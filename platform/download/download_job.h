// One running download task: its connections, its file, its events and its end.
#pragma once
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "done_ranges.h"
#include "download.h"
#include "fetch_range.h"
#include "platform/internet_handle.h"
#include "internet_source.h"
#include "resume_record.h"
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
    bool PauseBeforeRetry(int retry, int64_t askedMs) override;
    Opened Open(int64_t from, int64_t last) override;
    DWORD Deliver(int connection, int64_t offset, const char* data, DWORD size) override;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void RunFirstConnection();
    // The first answer of a task that continues an earlier file, or of a new one; a stream
    // in `first` and true, or false when the task has failed or halted.
    bool OpenFirstAnswer(Opened& first, ResumeRecord& earlier, bool& resuming);
    // Whether a later answer is part of the file that the first one began.
    bool SameFile(const Opened& answer) const;
    void SaveRecord(bool whenDue);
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
    // When the task began or last brought a byte, in Clock ticks: retries end its give-up bound after.
    std::atomic<Clock::rep> lastProgress_{0};
    std::atomic<bool> halted_{false};

    // Set by connection 1 before the other connections start: what every answer must match,
    // and the If-Range that asks for parts of that version only (of a server that sends parts).
    std::string validator_;
    int64_t total_ = -1;
    std::string ifRange_;
    std::atomic<bool> laidOut_{false};

    SharedRanges ranges_;
    DoneRanges written_;
    // The resume record: kept while `recording_`, at most once per kRecordInterval meanwhile.
    std::atomic<bool> recording_{false};  // set after recordFor_, total_ and validator_
    std::wstring recordFor_;
    std::mutex recordLock_;
    Clock::time_point recordSaved_;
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
