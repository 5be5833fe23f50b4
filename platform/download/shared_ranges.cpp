/*
 * Shares out a file's byte ranges among connections numbered from 1, under one lock. Claim
 * advances a range before its bytes are written, and TakeOver may cut its end meanwhile, so a
 * connection must go by the size and end that Claim gives back.
 */
#include "shared_ranges.h"

#include <algorithm>

namespace platform::download {

void SharedRanges::Lay(const std::vector<ByteRange>& ranges, bool splittable, std::vector<ByteRange> waiting) {
    std::lock_guard<std::mutex> guard(lock_);
    left_ = ranges;
    splittable_ = splittable;
    waiting_.assign(waiting.rbegin(), waiting.rend());  // in file order as they are taken
}

ByteRange SharedRanges::Left(int connection) {
    std::lock_guard<std::mutex> guard(lock_);
    return left_.at(connection - 1);
}

int64_t SharedRanges::Claim(int connection, int64_t size, int64_t& end) {
    std::lock_guard<std::mutex> guard(lock_);
    ByteRange& range = left_.at(connection - 1);
    // Gives 0 once the range is used up, which ends the loop in Pump.
    int64_t claimed = std::min(size, range.end - range.begin);
    range.begin += claimed;
    end = range.end;
    return claimed;
}

bool SharedRanges::TakeOver(int connection) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!waiting_.empty()) {
        left_.at(connection - 1) = waiting_.back();
        waiting_.pop_back();
        return true;
    }
    if (!splittable_) return false;
    auto largest = std::max_element(left_.begin(), left_.end(), [](const ByteRange& a, const ByteRange& b) {
        return a.end - a.begin < b.end - b.begin;
    });
    int64_t length = largest->end - largest->begin;
    if (length < 2 * kSmallestTakeover) return false;
    int64_t middle = largest->begin + length / 2;
    // Stored before the cut below, as it needs the old end: {100, 1100} leaves {100, 600} and
    // gives {600, 1100}.
    left_.at(connection - 1) = {middle, largest->end};
    largest->end = middle;
    return true;
}

}  // namespace platform::download
