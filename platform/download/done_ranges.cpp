/*
 * Keeps the written ranges in a map from begin to end, with a running byte count, under one mutex
 * because connections add to it side by side.
 */
#include "done_ranges.h"

namespace platform::download {

void DoneRanges::Start(const std::vector<ByteRange>& done) {
    std::lock_guard<std::mutex> guard(lock_);
    ranges_.clear();
    bytes_ = 0;
    for (const ByteRange& r : done) {
        ranges_.emplace(r.begin, r.end);
        bytes_ += r.end - r.begin;
    }
}

void DoneRanges::Add(int64_t begin, int64_t end) {
    if (end <= begin) return;
    std::lock_guard<std::mutex> guard(lock_);
    // Counted before a join widens end, or the neighbour's bytes would be counted twice.
    bytes_ += end - begin;
    // With [0, 10) and [20, 30) held, adding [10, 20) first absorbs the entry at 20, making end
    // 30, then stretches the entry at 0 to 30.
    auto after = ranges_.lower_bound(begin);
    if (after != ranges_.end() && after->first == end) {  // joins the range behind it
        end = after->second;
        after = ranges_.erase(after);
    }
    if (after != ranges_.begin()) {
        auto before = std::prev(after);
        if (before->second == begin) {  // and the one in front
            before->second = end;
            return;
        }
    }
    ranges_.emplace_hint(after, begin, end);
}

std::vector<ByteRange> DoneRanges::List() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ByteRange> list;
    list.reserve(ranges_.size());
    for (const auto& [begin, end] : ranges_) list.push_back({begin, end});
    return list;
}

int64_t DoneRanges::Bytes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return bytes_;
}

}  // namespace platform::download
