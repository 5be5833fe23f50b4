// What the updater's window shows of a running download.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace pirvex {

// The part of the package done in whole per cents: done / size * 100 in double precision,
// floored. A package size that is not positive (file missing or still empty) gives 0.
int DownloadPercent(int64_t doneLength, int64_t packageSize);

// "下载速度<n>kb/秒", n being the bytes of one notification interval divided by 100, floored.
std::string SpeedText(int64_t speedFigure);

// Why a download failed, in plain words: `reason` is an HTTP status (400 and up) or the Windows
// error the download component reports.
std::string DownloadFailureMessage(intptr_t reason);

// The percent is both the number shown and the bar's position.
struct DownloadReadout {
    int percent = 0;
    int64_t speedFigure = 0;
};

// Hands the latest readout from the download's threads to the window's thread without a lock.
// At most one readout waits for the window at a time: a newer one replaces the waiting one's
// figures, so the connections never pile work up behind a busy window. The percent never goes
// back, whichever connection's figures come last.
class ReadoutRelay {
public:
    // Keeps the figures; true when the caller is to post a readout, that is when none waits.
    bool Offer(const DownloadReadout& readout);
    // On the window's thread: the latest figures; the next Offer posts again.
    DownloadReadout Take();

private:
    std::atomic<int> percent_{0};
    std::atomic<int64_t> speedFigure_{0};
    std::atomic<bool> waiting_{false};
};

}  // namespace pirvex
