#include "staging_board.h"

#include <algorithm>
#include <utility>

namespace platform::zip {

StagingBoard::StagingBoard(size_t count, size_t ahead, const std::atomic<bool>* stop, ProgressMeter& meter)
    : count_(count), stop_(stop), meter_(meter), slots_(std::clamp<size_t>(ahead, 1, std::max<size_t>(count, 1))),
      firstFailure_(count) {}

bool StagingBoard::Take(size_t& index) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto nothingLeft = [&] { return ended_ || Stopped() || next_ >= std::min<size_t>(count_, firstFailure_); };
    forWorkers_.wait(lock, [&] { return nothingLeft() || next_ < placed_ + slots_.size(); });
    if (nothingLeft()) {
        // The placer may be waiting for an entry that nobody will now take.
        forPlacer_.notify_one();
        return false;
    }
    index = next_++;
    return true;
}

bool StagingBoard::Abandoned(size_t index) const {
    return ended_ || Stopped() || index > firstFailure_;
}

void StagingBoard::Written(size_t index, uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index == unstaged_)
        Report(bytes);
    else
        SlotOf(index).heldBytes += bytes;
}

void StagingBoard::Staged(size_t index, StagedFile file) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = SlotOf(index);
    slot.file = std::move(file);
    slot.state = State::Staged;
    // Entries staged ahead now count, one report each, up to the next one still unpacking.
    while (unstaged_ < next_ && SlotOf(unstaged_).state == State::Staged) {
        ++unstaged_;
        if (unstaged_ < next_) Report(std::exchange(SlotOf(unstaged_).heldBytes, 0));
    }
    // Under Wine every wake is a round trip to the server: none for entries nobody waits for yet.
    if (index == awaited_) forPlacer_.notify_one();
}

// Under the lock, so reports keep the order of the entries. A stopped run reports nothing more.
void StagingBoard::Report(uint64_t bytes) {
    if (bytes > 0 && !Stopped()) meter_.Add(bytes);
}

void StagingBoard::Failed(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    SlotOf(index).state = State::Failed;
    if (index < firstFailure_) firstFailure_ = index;
    forPlacer_.notify_one();
    forWorkers_.notify_all();  // entries after it are no longer handed out
}

bool StagingBoard::Await(size_t index, StagedFile& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = SlotOf(index);
    awaited_ = index;
    forPlacer_.wait(lock, [&] { return slot.state != State::Pending || Stopped(); });
    awaited_ = SIZE_MAX;
    if (slot.state != State::Staged) return false;
    file = std::move(slot.file);
    return true;
}

void StagingBoard::Placed(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    SlotOf(index).state = State::Pending;  // free for the entry `ahead` later
    placed_ = index + 1;
    forWorkers_.notify_one();  // one more entry may be taken
}

void StagingBoard::End() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    forWorkers_.notify_all();
}

void StagingBoard::DiscardStaged() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& slot : slots_) slot.file = StagedFile();
}

}  // namespace platform::zip
