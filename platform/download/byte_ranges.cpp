/*
 * Shares a file's bytes out among connections as half-open ranges in file order, from scratch or
 * by cutting up what is still missing.
 */
#include "byte_ranges.h"

#include <algorithm>

namespace platform::download {

std::vector<ByteRange> SplitIntoRanges(int64_t total, bool ranged, int connections) {
    if (total < 0) return {{0, kToTheEnd}};
    int64_t parts = 1;
    if (ranged) {
        int64_t worthwhile = total / kSmallestPart;  // every part at least kSmallestPart
        parts = std::max<int64_t>(1, std::min<int64_t>(connections, worthwhile));
    }
    std::vector<ByteRange> ranges;
    // The remainder goes out one byte each to the first parts: 100003 bytes over 3 parts give [0,
    // 33335), [33335, 66669) and [66669, 100003). A total of 0 gives one empty range.
    for (int64_t i = 0; i < parts; ++i)
        ranges.push_back({total / parts * i + std::min(i, total % parts),
                          total / parts * (i + 1) + std::min(i + 1, total % parts)});
    return ranges;
}

std::vector<ByteRange> SplitMissing(std::vector<ByteRange> missing, int connections) {
    auto length = [](const ByteRange& r) { return r.end - r.begin; };
    while (missing.size() < static_cast<size_t>(connections)) {
        auto largest = std::max_element(missing.begin(), missing.end(),
                                        [&](const ByteRange& a, const ByteRange& b) { return length(a) < length(b); });
        // An empty list ends here too. 65535 bytes stay whole, since one half would fall below
        // 32768.
        if (largest == missing.end() || length(*largest) < 2 * kSmallestPart) break;
        int64_t middle = largest->begin + length(*largest) / 2;
        ByteRange back{middle, largest->end};
        largest->end = middle;
        missing.insert(largest + 1, back);
    }
    return missing;
}

}  // namespace platform::download
