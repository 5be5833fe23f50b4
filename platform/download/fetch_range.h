// One connection's work: bringing its byte range into the file, resuming after breaks.
#pragma once
#include <windows.h>

#include <chrono>
#include <cstdint>

#include "internet_source.h"
#include "shared_ranges.h"

namespace platform::download {

// Bytes the first request asks for, before the length is known. WinINet may read the rest of an
// answer closed early before it lets the connection go, so no answer may run far past the range
// of its connection; connection 1 asks for the rest of its range when this much has come.
constexpr int64_t kFirstAnswerBytes = 1 << 20;

// What a connection needs from its task.
class RangeSink {
public:
    virtual bool Halted() const = 0;
    // Waits before a connection's n-th retry in a row since it last brought a byte (n from 1),
    // at least `askedMs` when the answer asked for that (-1: it did not); false, at once or after
    // the wait, when the task has halted or has gone without a byte for its give-up bound.
    virtual bool PauseBeforeRetry(int retry, int64_t askedMs) = 0;
    virtual Opened Open(int64_t from, int64_t last) = 0;
    // Writes a block at its offset and reports it; 0, or the error that ends the connection.
    virtual DWORD Deliver(int connection, int64_t offset, const char* data, DWORD size) = 0;

protected:
    ~RangeSink() = default;
};

// The pause before the n-th retry in a row (n from 1): `firstMs` doubled n - 1 times, or what
// the answer asked for (`askedMs`, -1 for nothing) when that is longer; never beyond `longestMs`.
std::chrono::milliseconds RetryPause(int retry, int64_t askedMs, int firstMs, int longestMs);

// Counts a connection's retries since it last brought a byte and paces them.
class Attempts {
public:
    explicit Attempts(RangeSink& sink) : sink_(sink) {}
    // After a failed attempt that may pass: true when another one is due (after its pause).
    bool Retry(bool progressed, int64_t askedMs);

private:
    RangeSink& sink_;
    int retries_ = 0;
};

struct RangeOutcome {
    bool complete = false;
    DWORD error = 0;  // why it was given up; 0 when the task halted
};

// Opens the task's first answer, bytes `from` to `last`, retrying failures that may pass.
Opened OpenFirst(RangeSink& sink, int64_t from, int64_t last);

// Fetches what is left of the connection's range in `ranges` until it is done or another
// connection has taken its end, starting on `opened` when it holds a stream. A response that
// starts before the next byte needed (a server that ignores ranges, an FTP file) is read past
// up to it.
RangeOutcome FetchRange(RangeSink& sink, SharedRanges& ranges, int connection, Opened opened,
                        DWORD receiveSize);

}  // namespace platform::download
