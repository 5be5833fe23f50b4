#include "write_gate.h"

namespace platform::download {

bool WriteGate::Enter() {
    if (!(state_.fetch_add(1) & kClosed)) return true;
    Leave();
    return false;
}

void WriteGate::Leave() {
    if (state_.fetch_sub(1) - 1 != kClosed) return;
    // The last one out of a closed gate; notified under the lock, so the wait cannot miss it.
    std::lock_guard<std::mutex> guard(lock_);
    drained_.notify_all();
}

void WriteGate::CloseAndDrain() {
    state_.fetch_or(kClosed);
    std::unique_lock<std::mutex> lock(lock_);
    drained_.wait(lock, [this] { return state_.load() == kClosed; });
}

}  // namespace platform::download
