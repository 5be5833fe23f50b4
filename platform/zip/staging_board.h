// Where the threads that unpack entries meet the thread that puts them in place. Entries are
// handed out in directory order and staged in any order, but go in place strictly in directory
// order, so the result on disk is the one a single thread would leave: everything before the
// first entry that fails, nothing of it or after it. Progress is told in that order as well: the
// bytes of an entry count only once every entry before it is staged, so whoever stops the run
// from a report has every entry before the reporting one in place.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "progress_meter.h"
#include "staged_file.h"

namespace platform::zip {

class StagingBoard {
public:
    // `count` entries, of which workers stage at most `ahead` beyond the next one to go in place
    // (each holds a file open). `stop`, when given, ends everything once it turns true.
    StagingBoard(size_t count, size_t ahead, const std::atomic<bool>* stop, ProgressMeter& meter);

    // Workers' side.
    // The next entry to stage; false once nothing is left that could still go in place.
    bool Take(size_t& index);
    // True when entry `index` can no longer go in place: the run ended or an earlier entry failed.
    bool Abandoned(size_t index) const;
    // `bytes` more of entry `index` are written.
    void Written(size_t index, uint64_t bytes);
    void Staged(size_t index, StagedFile file);  // a folder entry is staged with an empty file
    void Failed(size_t index);

    // The placing side.
    // Waits until entry `index` is staged, true with its file in `file`, or cannot be (it failed,
    // or the run stopped before it).
    bool Await(size_t index, StagedFile& file);
    void Placed(size_t index);
    // Ends the run: workers drop what they are doing and take nothing more.
    void End();
    // Removes the files staged and not put in place; once the workers have left.
    void DiscardStaged();

private:
    enum class State { Pending, Staged, Failed };
    struct Slot {
        State state = State::Pending;
        StagedFile file;
        uint64_t heldBytes = 0;  // written while an entry before it was not yet staged
    };

    void Report(uint64_t bytes);

    bool Stopped() const { return stop_ && stop_->load(); }
    // Only entries from the next to go in place to `ahead_` beyond it are under way, so a ring
    // of that many slots holds them all.
    Slot& SlotOf(size_t index) { return slots_[index % slots_.size()]; }

    const size_t count_;
    const std::atomic<bool>* const stop_;
    ProgressMeter& meter_;
    std::mutex mutex_;
    std::condition_variable forWorkers_;  // the window moved, or the run ended
    std::condition_variable forPlacer_;   // an entry was decided, or workers ran out of entries
    std::vector<Slot> slots_;             // as many as may be ahead
    size_t next_ = 0;                     // the next entry to hand out
    size_t placed_ = 0;                   // entries in place so far
    size_t unstaged_ = 0;                 // the first entry not yet staged
    size_t awaited_ = SIZE_MAX;           // the entry the placer waits for: only it wakes the placer
    std::atomic<size_t> firstFailure_;
    std::atomic<bool> ended_{false};
};

}  // namespace platform::zip
