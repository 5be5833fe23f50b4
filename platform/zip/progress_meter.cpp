/*
 * Adds up written bytes under a lock and passes on a percentage only when it exceeds the last one
 * reported.
 */
#include "progress_meter.h"

#include <algorithm>

namespace platform::zip {

ProgressMeter::ProgressMeter(uint64_t totalBytes, const ExtractProgress& report)
    : total_(totalBytes), report_(report) {
    Report(0);
}

void ProgressMeter::Add(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = std::min(total_, done_ + std::min(bytes, total_));
    // With a total of 200, 199 bytes make 99.5, cut to 99; all 200 make 100, held at 99.
    if (total_ > 0) Report(std::min(99, static_cast<int>(100.0 * static_cast<double>(done_) / static_cast<double>(total_))));
}

void ProgressMeter::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    Report(100);
}

void ProgressMeter::Report(int percent) {
    if (percent <= reported_) return;
    reported_ = percent;
    if (report_) report_(percent);
}

}  // namespace platform::zip
