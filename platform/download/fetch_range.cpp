#include "fetch_range.h"

#include <algorithm>
#include <vector>

namespace platform::download {
namespace {

struct Pumped {
    bool complete = false;
    bool usedUp = false;  // the answer has ended where it said it would, short of the range's end
    bool progressed = false;
    DWORD error = 0;
    bool lasting = false;
    int64_t askedMs = -1;  // the pause a failed answer asked for
};

// Reads `opened` into the file from the start of what is left of the connection's range until
// that range is done, a break or a halt.
Pumped Pump(RangeSink& sink, SharedRanges& ranges, int connection, Opened& opened,
            std::vector<char>& buffer) {
    Pumped p;
    ByteRange left = ranges.Left(connection);
    int64_t next = left.begin, end = left.end;
    int64_t skip = next - opened.firstByte;
    if (skip < 0) {
        p.error = ERROR_INVALID_DATA;  // the answer starts after the byte asked for
        p.lasting = true;
        return p;
    }
    while (next < end) {
        if (sink.Halted()) return p;
        int64_t wanted = skip > 0 ? skip : end - next;
        DWORD got = 0;
        if (!opened.stream->Read(buffer.data(), static_cast<DWORD>(std::min<int64_t>(buffer.size(), wanted)), got)) {
            p.error = GetLastError();
            return p;
        }
        if (got == 0) {
            // A body without a stated length ends when the server closes it.
            p.complete = end == kToTheEnd;
            p.usedUp = p.progressed && next == opened.endByte;  // not the same answer again and again
            if (!p.complete && !p.usedUp) p.error = ERROR_HANDLE_EOF;
            return p;
        }
        if (skip > 0) {
            skip -= got;
            continue;
        }
        // Past the end that another connection has taken over, the bytes are its.
        DWORD mine = static_cast<DWORD>(ranges.Claim(connection, got, end));
        if (mine == 0) break;
        if (DWORD error = sink.Deliver(connection, next, buffer.data(), mine)) {
            p.error = error;
            p.lasting = true;
            return p;
        }
        next += mine;
        p.progressed = true;
    }
    p.complete = true;
    return p;
}

}  // namespace

std::chrono::milliseconds RetryPause(int retry, int64_t askedMs, int firstMs, int longestMs) {
    const int64_t longest = std::max(longestMs, 0);
    int64_t pause = std::max(firstMs, 0);
    for (int i = 1; i < retry && pause < longest; ++i) pause *= 2;
    return std::chrono::milliseconds(std::min(std::max(pause, askedMs), longest));
}

bool Attempts::Retry(bool progressed, int64_t askedMs) {
    retries_ = progressed ? 1 : retries_ + 1;
    if (sink_.Halted()) return false;
    return sink_.PauseBeforeRetry(retries_, askedMs);
}

Opened OpenFirst(RangeSink& sink, int64_t from, int64_t last) {
    Attempts attempts(sink);
    for (;;) {
        Opened opened = sink.Open(from, last);
        if (opened.stream || opened.lasting || !attempts.Retry(false, opened.retryAfterMs)) return opened;
    }
}

RangeOutcome FetchRange(RangeSink& sink, SharedRanges& ranges, int connection, Opened opened,
                        DWORD receiveSize) {
    std::vector<char> buffer(std::max<DWORD>(receiveSize, 1));
    Attempts attempts(sink);
    for (;;) {
        if (sink.Halted()) return {};
        if (!opened.stream) {
            ByteRange left = ranges.Left(connection);
            opened = sink.Open(left.begin, left.end == kToTheEnd ? -1 : left.end - 1);
        }
        Pumped p;
        if (opened.stream) {
            p = Pump(sink, ranges, connection, opened, buffer);
        } else {
            p.error = opened.error;
            p.lasting = opened.lasting;
            p.askedMs = opened.retryAfterMs;
        }
        if (p.complete) return {true, 0};
        if (sink.Halted()) return {};
        if (p.lasting) return {false, p.error};
        opened = Opened{};  // a broken connection is never read again
        if (p.usedUp) continue;
        if (!attempts.Retry(p.progressed, p.askedMs)) return {false, sink.Halted() ? 0 : p.error};
    }
}

}  // namespace platform::download
