#include "download_job.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/text.h"
#include "resume_file.h"

namespace platform::download {
namespace {

// The task whose thread this is, so that stopping from inside an event never waits for itself.
thread_local const Job* tJobOfThread = nullptr;

constexpr DWORD kLargestReceiveCap = 1 << 20;
// How much a killed task may have to fetch again, against a rename per interval meanwhile.
constexpr auto kRecordInterval = std::chrono::seconds(1);
constexpr int kMostConnections = 16;

std::chrono::milliseconds Millis(int ms) { return std::chrono::milliseconds(std::max(ms, 0)); }

}  // namespace

Job::Job(DownloadHandle handle, const DownloadTask& task) : handle_(handle), task_(task) {
    task_.kind |= kDownloadKind;
    task_.connections = std::clamp(task_.connections, 1, kMostConnections);
    task_.largestFile = std::max<int64_t>(task_.largestFile, 0);
}

bool Job::Start() {
    auto self = shared_from_this();
    try {
        std::thread([self] {
            tJobOfThread = self.get();
            self->Run();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void Job::Run() {
    lastProgress_ = Clock::now().time_since_epoch().count();
    if (!ParseAddress(task_.url, address_)) {
        Fail(ERROR_INTERNET_INVALID_URL);
    } else {
        session_.reset(OpenSession(TimeoutsOfTask(), task_.connections));
        if (!session_) Fail(GetLastError());
        else if (Spawn([this] { RunFirstConnection(); })) WaitForConnections();
    }
    Finish();
}

bool Job::OpenFirstAnswer(Opened& first, ResumeRecord& earlier, bool& resuming) {
    resuming = task_.resumable && !address_.ftp && ReadResumeRecord(task_.savePath, task_.url, earlier);
    if (resuming) {
        ByteRange gap = MissingRanges(earlier).front();
        ifRange_ = earlier.validator;
        first = OpenFirst(*this, gap.begin, std::min(gap.end, gap.begin + kFirstAnswerBytes) - 1);
        if (!first.stream) {
            if (!Halted()) Fail(first.error);
            return false;
        }
        // Only the same version of the file, named by the record's validator, at the same length
        // and in ranges, goes on where the earlier one stopped; anything else starts it anew (a
        // server may send the part asked for without a look at If-Range).
        if (first.ranged && first.total == earlier.total && first.firstByte == gap.begin &&
            first.validator == earlier.validator)
            return !Halted();
        first = Opened{};
        resuming = false;
        ifRange_.clear();
        if (!RemoveDownload(task_.savePath)) {
            Fail(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
            return false;
        }
    }
    first = OpenFirst(*this, 0, kFirstAnswerBytes - 1);
    if (!first.stream && !Halted()) Fail(first.error);
    return first.stream && !Halted();
}

// Connection 1 learns the length from its own answer, lays out the file and the other
// connections, then goes on reading its range from that same answer.
void Job::RunFirstConnection() {
    Opened first;
    ResumeRecord earlier;
    bool resuming = false;
    if (!OpenFirstAnswer(first, earlier, resuming)) return;
    // Refused before the file is laid out at that length: a server may state any length at all.
    if (first.total > task_.largestFile) {
        Fail(ERROR_FILE_TOO_LARGE);
        return;
    }
    // A part of a file of unknown length: no length to lay the file out at or to hold the other
    // answers to.
    if (first.ranged && first.total < 0) {
        Fail(ERROR_INVALID_DATA);
        return;
    }
    total_ = first.total;
    validator_ = first.validator;
    ifRange_ = first.ranged ? first.validator : std::string();
    std::vector<ByteRange> ranges = resuming ? SplitMissing(MissingRanges(earlier), task_.connections)
                                             : SplitIntoRanges(first.total, first.ranged, task_.connections);
    std::vector<ByteRange> waiting;
    if (ranges.size() > static_cast<size_t>(task_.connections)) {
        waiting.assign(ranges.begin() + task_.connections, ranges.end());
        ranges.resize(task_.connections);
    }
    ranges_.Lay(ranges, first.ranged && first.total >= 0, std::move(waiting));
    {
        WriteGate::Pass pass(gate_);
        if (!pass) return;  // left behind by a stop: the task has ended without it
        DWORD error = resuming ? file_.OpenExisting(task_.savePath, first.total)
                               : file_.Create(task_.savePath, first.total, task_.keepFree);
        if (error) {
            Fail(error);
            return;
        }
    }
    if (resuming) {
        written_.Start(earlier.done);
        done_ = written_.Bytes();
    }
    // Only a file at the task's own path, in ranges, of a version the server names, can be continued.
    recordFor_ = task_.savePath;
    recording_ = task_.resumable && !ifRange_.empty() && file_.AtRequestedPath();
    laidOut_ = true;
    SaveRecord(false);
    for (size_t i = 1; i < ranges.size(); ++i) {
        int connection = static_cast<int>(i) + 1;
        if (!Spawn([this, connection] { RunConnection(connection, Opened{}); })) return;
    }
    RunConnection(1, std::move(first));
}

// When its range is done, a connection helps with the largest one left.
void Job::RunConnection(int connection, Opened opened) {
    do {
        RangeOutcome outcome = FetchRange(*this, ranges_, connection, std::move(opened), ReceiveSize());
        if (!outcome.complete) {
            if (!Halted()) Fail(outcome.error);
            return;
        }
        opened = Opened{};
    } while (!Halted() && ranges_.TakeOver(connection));
}

bool Job::Spawn(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> guard(stateLock_);
        ++running_;
    }
    auto self = shared_from_this();
    try {
        std::thread([self, work = std::move(work)] {
            tJobOfThread = self.get();
            work();
            std::lock_guard<std::mutex> guard(self->stateLock_);
            --self->running_;
            self->changed_.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        {
            std::lock_guard<std::mutex> guard(stateLock_);
            --running_;
        }
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
}

void Job::WaitForConnections() {
    std::unique_lock<std::mutex> lock(stateLock_);
    changed_.wait(lock, [this] { return running_ == 0 || halted_; });
    // A connection stuck inside WinINet cannot be interrupted; past the stop wait it is left
    // behind, and the file is closed to it below.
    changed_.wait_until(lock, haltedAt_ + Millis(task_.stopWaitMs), [this] { return running_ == 0; });
}

void Job::Finish() {
    // Every block event ends before the task's last events begin.
    gate_.CloseAndDrain();
    file_.Close();
    if (recording_) {
        if (written_.Bytes() == total_)
            DeleteFileW(ResumeRecordPath(recordFor_).c_str());  // whole: nothing left to continue
        else
            SaveRecord(false);
    }
    bool failed;
    DWORD failure;
    {
        std::lock_guard<std::mutex> guard(stateLock_);
        HaltLocked();
        failed = failed_;
        failure = failure_;
    }
    if (failed) Emit(kDownloadFailed, 0, static_cast<intptr_t>(failure), 0);
    Emit(kDownloadEnded, 0, 0, 0);
    std::lock_guard<std::mutex> guard(stateLock_);
    ended_ = true;
    changed_.notify_all();
}

void Job::Stop() {
    std::unique_lock<std::mutex> lock(stateLock_);
    stopped_ = true;
    HaltLocked();
    changed_.notify_all();
    if (tJobOfThread == this) return;
    changed_.wait_for(lock, Millis(task_.stopWaitMs), [this] { return ended_; });
}

void Job::Fail(DWORD error) {
    std::lock_guard<std::mutex> guard(stateLock_);
    // The first cause is the one reported; a user's stop is no failure.
    if (!failed_ && !stopped_ && !ended_) {
        failed_ = true;
        failure_ = error;
    }
    HaltLocked();
    changed_.notify_all();
}

void Job::HaltLocked() {
    if (!halted_.exchange(true)) haltedAt_ = Clock::now();
}

// The bound counts from the task's last byte, whichever connection brought it: a connection
// that keeps failing goes on trying while the others get on. The last pause is cut short at the
// bound, for one more attempt there.
bool Job::PauseBeforeRetry(int retry, int64_t askedMs) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point giveUpAt =
        Clock::time_point(Clock::duration(lastProgress_.load())) + Millis(task_.retryGiveUpMs);
    if (now >= giveUpAt) return false;
    const auto pause = RetryPause(retry, askedMs, task_.retryFirstPauseMs, task_.retryLongestPauseMs);
    const Clock::time_point until = pause < giveUpAt - now ? now + pause : giveUpAt;
    std::unique_lock<std::mutex> lock(stateLock_);
    return !changed_.wait_until(lock, until, [this] { return halted_.load(); });
}

Opened Job::Open(int64_t from, int64_t last) {
    if (address_.ftp) return OpenFtp(session_.get(), address_, TimeoutsOfTask(), task_.ftpUser, task_.ftpPassword);
    Opened answer = OpenHttp(session_.get(), address_, TimeoutsOfTask(), from, last, ifRange_);
    if (!answer.stream || !laidOut_ || SameFile(answer)) return answer;
    // Mixing two versions of the file, or parts of unknown place, would save neither.
    Opened refused;
    refused.error = ERROR_INVALID_DATA;
    refused.lasting = true;
    return refused;
}

bool Job::SameFile(const Opened& answer) const {
    if (answer.total != total_) return false;
    if (!validator_.empty() && !answer.validator.empty() && answer.validator != validator_) return false;
    // Asked with If-Range (only ever for a file sent in parts): a whole file instead of the part
    // means the version has changed.
    return ifRange_.empty() || answer.ranged;
}

void Job::SaveRecord(bool whenDue) {
    if (!recording_) return;
    std::unique_lock<std::mutex> lock(recordLock_, std::defer_lock);
    if (whenDue) {
        // A connection never waits for another's record: the next block tries again.
        if (!lock.try_lock() || Clock::now() - recordSaved_ < kRecordInterval) return;
    } else {
        lock.lock();
    }
    SaveResumeRecord(recordFor_, ResumeRecord{task_.url, validator_, total_, written_.List()});
    recordSaved_ = Clock::now();
}

// Connections write their own parts of the file and report them side by side: none waits for
// another's event procedure.
DWORD Job::Deliver(int connection, int64_t offset, const char* data, DWORD size) {
    WriteGate::Pass pass(gate_);
    if (!pass) return ERROR_OPERATION_ABORTED;
    // A body without a stated length ends where the server likes; the file ends at the limit.
    if (offset > task_.largestFile - size) return ERROR_FILE_TOO_LARGE;
    if (!file_.WriteAt(offset, data, size)) {
        DWORD error = GetLastError();
        return error ? error : ERROR_WRITE_FAULT;
    }
    written_.Add(offset, offset + size);
    lastProgress_ = Clock::now().time_since_epoch().count();
    SaveRecord(true);
    done_ += size;
    sinceQuery_ += size;
    Emit(kDownloadBlockWritten, connection, static_cast<intptr_t>(size), reinterpret_cast<intptr_t>(data));
    return 0;
}

void Job::Emit(int code, intptr_t object, intptr_t length, intptr_t data) {
    if (task_.onEvent) task_.onEvent(code, object, length, data, handle_);
}

DWORD Job::ReceiveSize() const {
    int size = task_.bytesPerReceive > 0 ? std::max(1, task_.bytesPerReceive / task_.connections)
                                         : task_.largestReceive;
    if (size <= 0) size = DownloadTask{}.largestReceive;
    return std::min<DWORD>(static_cast<DWORD>(size), kLargestReceiveCap);
}

Timeouts Job::TimeoutsOfTask() const {
    auto ms = [](int value) { return static_cast<DWORD>(std::max(value, 0)); };
    return {ms(task_.connectTimeoutMs), ms(task_.sendTimeoutMs), ms(task_.receiveTimeoutMs)};
}

}  // namespace platform::download
