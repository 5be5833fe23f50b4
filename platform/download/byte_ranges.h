// Splitting a file into the byte ranges its connections fetch.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::download {

constexpr int64_t kToTheEnd = INT64_MAX;  // end of a range whose length the server did not give

struct ByteRange {
    int64_t begin;
    int64_t end;  // one past the last byte, or kToTheEnd
    bool operator==(const ByteRange& o) const { return begin == o.begin && end == o.end; }
};

// Smallest part worth a connection of its own: below it the extra request costs more than it saves.
constexpr int64_t kSmallestPart = 32 * 1024;

// Ranges in file order that cover the file exactly once. One range when the server does not
// honour ranges or gave no length (total < 0); otherwise up to `connections` near-equal parts.
std::vector<ByteRange> SplitIntoRanges(int64_t total, bool ranged, int connections);

// What is still missing of a file, `missing` in file order, shared out for `connections`: the
// largest parts are halved while there are fewer ranges than connections and the halves stay
// at least kSmallestPart long. In file order.
std::vector<ByteRange> SplitMissing(std::vector<ByteRange> missing, int connections);

}  // namespace platform::download
