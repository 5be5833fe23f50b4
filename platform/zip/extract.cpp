#include <windows.h>

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "archive_file.h"
#include "central_directory.h"
#include "entry_data.h"
#include "entry_layout.h"
#include "extraction_plan.h"
#include "folders.h"
#include "platform/files.h"
#include "platform/text.h"
#include "progress_meter.h"
#include "staged_file.h"
#include "staging_board.h"
#include "write_behind.h"
#include "zip.h"

namespace platform {
namespace zip {
namespace {

uint64_t TotalSize(const CentralDirectory& directory) {
    uint64_t total = 0;
    for (const ZipEntry& entry : directory.entries)
        total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
    return total;
}

// Checked before the first byte is written: an archive that cannot fit is refused whole.
bool Fits(uint64_t total, const ExtractLimits& limits, const std::wstring& destination) {
    if (total > limits.largestOutput) return false;
    int64_t free = FreeSpaceAt(destination);
    uint64_t needed = total > UINT64_MAX - limits.keepFree ? UINT64_MAX : total + limits.keepFree;
    return free < 0 || needed <= static_cast<uint64_t>(free);
}

// The path limits count from the volume's root, whatever folder the caller named.
std::wstring AbsolutePath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// What one unpacking thread reuses from entry to entry. A worker writes an entry of more than one
// block behind its inflate, on a thread made at its first such entry; without one it writes itself.
struct Lane {
    EntryStreamer streamer;
    bool writesBehind = false;
    std::unique_ptr<WriteBehind> behind;

    WriteBehind* BehindFor(const ZipEntry& entry) {
        if (!writesBehind || entry.size <= WriteBehind::kBlockSize) return nullptr;
        if (!behind) {
            try {
                behind = std::make_unique<WriteBehind>();
            } catch (const std::system_error&) {
                writesBehind = false;
            } catch (const std::bad_alloc&) {
                writesBehind = false;
            }
        }
        return behind.get();
    }
};

// Entries are unpacked on worker threads, whole entries each, while the caller's thread puts
// them in place in directory order (on one processor it unpacks them too). The workers report
// progress as they write, so a stop asked for from the callback takes effect within the block
// under way.
class Extraction {
public:
    Extraction(const ArchiveFile& archive, const CentralDirectory& directory,
               const std::vector<uint64_t>& dataOffsets, const ExtractionPlan& plan,
               const std::wstring& destination, ProgressMeter& meter, std::vector<std::wstring>* written,
               const std::atomic<bool>* stop)
        : archive_(archive), directory_(directory), dataOffsets_(dataOffsets), plan_(plan),
          destination_(destination), written_(written), stop_(stop),
          board_(plan.paths.size(), kStagedAhead, stop, meter) {}

    ~Extraction() {
        StopWorkers();
        // Failed, stopped or thrown out of: nothing of the entries not in place stays.
        if (!complete_) {
            board_.DiscardStaged();
            folders_.TakeBackUnkept();
        }
    }

    bool ExtractAll() {
        complete_ = PlaceAll();
        StopWorkers();
        return complete_;
    }

    bool Stopped() const { return stop_ && stop_->load(); }

private:
    // After a stop, the entries already staged still go in place, up to the first that is not.
    bool PlaceAll() {
        StartWorkers();
        for (size_t i = 0; i < plan_.paths.size(); ++i) {
            // Without workers this thread unpacks each entry itself, just before placing it.
            size_t index;
            if (workers_.empty() && board_.Take(index)) StageGuarded(index, *lanes_.front());
            if (!PlaceEntry(i)) return false;
        }
        return plan_.end == PlanEnd::AllEntries;
    }

    // Enough for a long run of small files to be staged while a large one is still unpacking;
    // each holds a file open until it goes in place (closing and reopening costs more under Wine).
    static constexpr size_t kStagedAhead = 2048;

    void StopWorkers() {
        board_.End();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
    }

    // One processor gains nothing from a second thread: the caller's thread unpacks alone. More
    // get two workers a processor, up to eight (each holds its own buffers), beside the thread
    // that places: each worker flushes the files it writes, and while some wait for the disk the
    // others keep the processors busy.
    static unsigned WorkerCount() {
        DWORD_PTR process = 0, system = 0;
        if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 4;
        unsigned processors = 0;
        for (; process != 0; process &= process - 1) ++processors;
        return processors == 1 ? 0 : std::min(2 * processors, kMostWorkers);
    }
    static constexpr unsigned kMostWorkers = 8;

    void StartWorkers() {
        unsigned count = WorkerCount();
        // Made here, where running out of memory is an exception we answer.
        for (unsigned i = 0; i < std::max(count, 1u); ++i) {
            lanes_.push_back(std::make_unique<Lane>());
            lanes_.back()->writesBehind = count > 0;
        }
        for (unsigned i = 0; i < count; ++i) {
            try {
                workers_.emplace_back([this, &lane = *lanes_[i]] { StageEntries(lane); });
            } catch (const std::system_error&) {
                break;  // fewer threads only make it slower; with none this thread unpacks
            }
        }
    }

    void StageEntries(Lane& lane) {
        size_t index;
        while (board_.Take(index)) StageGuarded(index, lane);
    }

    void StageGuarded(size_t index, Lane& lane) {
        try {
            StageEntry(index, lane);
        } catch (const std::bad_alloc&) {
            board_.Failed(index);
        }
    }

    std::wstring TargetOf(size_t index) const {
        const std::wstring& relative = plan_.paths[index].relative;
        return relative.empty() ? destination_ : destination_ + L'\\' + relative;
    }

    // The file is staged in its own folder, where the rename that puts it in place is cheapest.
    void StageEntry(size_t index, Lane& lane) {
        StagedFile file;
        if (plan_.paths[index].isFolder) {
            board_.Staged(index, std::move(file));
            return;
        }
        const ZipEntry& entry = directory_.entries[index];
        // An abandoned entry fails, so its staged file goes.
        ChunkSink write = [&](const unsigned char* data, size_t size) {
            if (board_.Abandoned(index) || !file.Write(data, size)) return false;
            board_.Written(index, size);
            return true;
        };
        auto unpack = [&](const ChunkSink& sink) { return lane.streamer.Stream(archive_, dataOffsets_[index], entry, sink); };
        // Behind, the stop is still looked at after every inflate step, not only at every block.
        auto unpackAhead = [&](const ChunkSink& handOn) {
            return unpack([&](const unsigned char* data, size_t size) { return !board_.Abandoned(index) && handOn(data, size); });
        };
        WriteBehind* behind = lane.BehindFor(entry);
        std::wstring folder = ParentFolder(TargetOf(index));
        bool staged = folders_.Make(folder) && file.Create(folder) &&
                      (behind ? behind->Run(write, unpackAhead) : unpack(write)) && file.Seal();
        if (staged)
            board_.Staged(index, std::move(file));
        else
            board_.Failed(index);
    }

    bool PlaceEntry(size_t index) {
        StagedFile file;
        if (!board_.Await(index, file)) return false;
        std::wstring target = TargetOf(index);
        if (plan_.paths[index].isFolder) {
            if (!folders_.Make(target)) return false;
            folders_.Keep(target);
        } else {
            folders_.Keep(ParentFolder(target));
            if (!file.Commit(target)) return false;
            if (written_) written_->push_back(target);
        }
        board_.Placed(index);
        return true;
    }

    const ArchiveFile& archive_;
    const CentralDirectory& directory_;
    const std::vector<uint64_t>& dataOffsets_;
    const ExtractionPlan& plan_;
    const std::wstring destination_;
    std::vector<std::wstring>* written_;
    const std::atomic<bool>* stop_;
    EntryFolders folders_;
    StagingBoard board_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    std::vector<std::thread> workers_;
    bool complete_ = false;
};

int Extract(const std::wstring& archiveName, const std::wstring& folder, const ExtractProgress& progress,
            std::vector<std::wstring>* written, const std::atomic<bool>* stop, const ExtractLimits& limits) {
    if (archiveName.empty() || folder.empty()) return kExtractPathMissing;
    DWORD attributes = GetFileAttributesW(archiveName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kExtractPathMissing;
    ArchiveFile archive;
    CentralDirectory directory;
    std::vector<uint64_t> dataOffsets;
    if (!archive.Open(archiveName) || !ReadCentralDirectory(archive, directory) ||
        !LayOutEntries(archive, directory, dataOffsets))
        return kExtractFailed;
    std::wstring destination = WithoutTrailingSeparators(AbsolutePath(folder));
    uint64_t total = TotalSize(directory);
    if (!Fits(total, limits, destination)) return kExtractFailed;
    ExtractionPlan plan =
        PlanExtraction(directory, destination, limits.laterPathGrowth, [stop] { return stop && stop->load(); });
    if (plan.end == PlanEnd::Stopped) return kExtractStopped;
    if (plan.end == PlanEnd::OverLimit || !CreateFolderTree(destination)) return kExtractFailed;
    ProgressMeter meter(total, progress);
    Extraction extraction(archive, directory, dataOffsets, plan, destination, meter, written, stop);
    if (!extraction.ExtractAll()) return extraction.Stopped() ? kExtractStopped : kExtractFailed;
    meter.Finish();
    return kExtractSucceeded;
}

}  // namespace
}  // namespace zip

int ExtractArchive(const std::wstring& archivePath, const std::wstring& folder,
                   const ExtractProgress& progress, std::vector<std::wstring>* written,
                   const std::atomic<bool>* stop, const ExtractLimits& limits) {
    try {
        return zip::Extract(archivePath, folder, progress, written, stop, limits);
    } catch (const std::bad_alloc&) {
        // A directory that claims more records than memory holds is a failed archive, not a crash.
        return kExtractFailed;
    }
}

}  // namespace platform
