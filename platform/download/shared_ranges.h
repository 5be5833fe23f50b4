// The byte ranges a task's connections are fetching, one per connection. The owner moves its
// range's start on block by block; a connection done with its own takes the next range waiting,
// else the back half of the largest range left, and that range's owner stops at the new end.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "byte_ranges.h"

namespace platform::download {

// Half of a range that a connection takes over is at least this long: a new request costs a
// round trip and a fresh start of the transfer, worth it only for a sizeable part.
constexpr int64_t kSmallestTakeover = 1 << 20;

class SharedRanges {
public:
    // Range i goes to connection i + 1; ranges are split only when `splittable` (a server that
    // honours ranges, and a known length). `waiting` ranges go to connections done with theirs.
    void Lay(const std::vector<ByteRange>& ranges, bool splittable, std::vector<ByteRange> waiting = {});
    // What is left of the connection's range.
    ByteRange Left(int connection);
    // Claims up to `size` bytes at the start of what is left of the connection's range and
    // returns how many; `end` becomes that range's end as it stands now.
    int64_t Claim(int connection, int64_t size, int64_t& end);
    // For a connection done with its range: takes the next waiting range, else the back half of
    // the largest range left. False when none is waiting and none is long enough to share.
    bool TakeOver(int connection);

private:
    std::mutex lock_;
    std::vector<ByteRange> left_;  // guarded by lock_; index connection - 1
    std::vector<ByteRange> waiting_;  // guarded by lock_; taken from the back
    bool splittable_ = false;
};

}  // namespace platform::download
