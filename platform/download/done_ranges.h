// The byte ranges of a file that are written, kept as few ranges as the writes allow: each
// connection writes its range from the front, so neighbouring writes join up.
#pragma once
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "byte_ranges.h"

namespace platform::download {

class DoneRanges {
public:
    // Ranges already in the file before this task; in file order and apart.
    void Start(const std::vector<ByteRange>& done);
    // [begin, end) is written; it may touch, but never overlap, what is there.
    void Add(int64_t begin, int64_t end);
    std::vector<ByteRange> List() const;
    int64_t Bytes() const;

private:
    mutable std::mutex lock_;
    std::map<int64_t, int64_t> ranges_;  // begin → end
    int64_t bytes_ = 0;
};

}  // namespace platform::download
