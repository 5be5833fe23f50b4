// Turns bytes written into whole per cents for the progress callback.
#pragma once
#include <cstdint>
#include <mutex>

#include "zip.h"

namespace platform::zip {

// Several threads add bytes; the callback runs under the meter's lock, so reports arrive one at
// a time and in rising order whichever thread makes them.
class ProgressMeter {
public:
    // Reports 0 at once.
    ProgressMeter(uint64_t totalBytes, const ExtractProgress& report);
    // Reports each new per cent; stays below 100 so that 100 always means finished.
    void Add(uint64_t bytes);
    void Finish();

private:
    void Report(int percent);

    std::mutex mutex_;
    uint64_t total_;
    uint64_t done_ = 0;
    int reported_ = -1;
    const ExtractProgress& report_;
};

}  // namespace platform::zip
