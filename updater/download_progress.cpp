#include "updater/download_progress.h"

#include <cmath>

namespace pirvex {

int DownloadPercent(int64_t doneLength, int64_t packageSize) {
    // Dividing by a size of 0 or -1 would give no number at all to show.
    if (packageSize <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(doneLength) / static_cast<double>(packageSize) * 100.0));
}

std::string SpeedText(int64_t speedFigure) {
    auto hundreds = static_cast<int64_t>(std::floor(static_cast<double>(speedFigure) / 100.0));
    return "下载速度" + std::to_string(hundreds) + "kb/秒";
}

bool ReadoutRelay::Offer(const DownloadReadout& readout) {
    // Connections offer side by side: a slower one's older figure must not move the bar back.
    int shown = percent_;
    while (readout.percent > shown && !percent_.compare_exchange_weak(shown, readout.percent)) {
    }
    speedFigure_ = readout.speedFigure;
    // Stored before the flag: a Take that has cleared it reads these figures or newer ones.
    return !waiting_.exchange(true);
}

DownloadReadout ReadoutRelay::Take() {
    // Cleared before reading: figures offered from here on post a readout of their own.
    waiting_ = false;
    DownloadReadout readout;
    readout.percent = percent_;
    readout.speedFigure = speedFigure_;
    return readout;
}

}  // namespace pirvex
