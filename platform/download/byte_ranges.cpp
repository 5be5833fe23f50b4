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
    for (int64_t i = 0; i < parts; ++i)
        ranges.push_back({total / parts * i + std::min(i, total % parts),
                          total / parts * (i + 1) + std::min(i + 1, total % parts)});
    return ranges;
}

}  // namespace platform::download
