// The ZIP component: extracts an archive into a folder, entry by entry, reporting progress.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr int kExtractSucceeded = 1;
constexpr int kExtractFailed = 0;
constexpr int kExtractPathMissing = -1;
constexpr int kExtractStopped = -2;

// Receives the part done in per cent, 0 to 100, each value higher than the one before; 100 only
// once everything is in place. 0 and 100 come on the caller's thread, the values between on the
// extraction's worker threads (on the caller's thread when the process may use one processor
// only), one call at a time.
using ExtractProgress = std::function<void(int percent)>;

// Ceilings an archive is held to before anything of it is written.
struct ExtractLimits {
    uint64_t largestOutput = UINT64_MAX;  // for the entries' stated sizes added up
    uint64_t keepFree = 0;                // bytes of the volume that must stay free after them
    // UTF-16 units that the caller's later use adds to every extracted path (a move or copy into
    // a folder of a longer name): the path limit holds for the longer paths too.
    size_t laterPathGrowth = 0;
};

// Extracts every entry of `archivePath` under `folder`, creating folders as
// needed and replacing existing files, read-only ones included. Stops at the first entry that
// fails, keeping the entries before it in place.
// Refused whole, before anything is written (`folder` included), with kExtractFailed: an archive
// whose entries share bytes or that lists more entries than a plain archive can; one whose
// stated sizes add up to more than `limits.largestOutput`, or to more than the volume has free
// once `limits.keepFree` is set aside; and one with an entry whose name or full path (`folder`
// made absolute, '\', the entry's path) needs more than MAX_PATH UTF-16 units with its
// terminating zero, or would with `limits.laterPathGrowth` units added, or whose temporary file
// (in the entry's folder, a name of up to 33 units) would, or whose path lies more than 32 levels
// below `folder`. Those limits hold for every entry up to the first whose name or format is
// refused for another reason (a name that would leave `folder`, say); that one still ends the run
// as a damaged entry does.
// Returns kExtractSucceeded, kExtractPathMissing when a path is empty or the archive does not
// exist, or kExtractFailed. `written`, when given, receives the full path of each file put in
// place, in order (also those written before a failure).
// Once `stop` (when given) turns true, from another thread or from `progress`, the extraction
// ends within one read block: the entries under way are removed, those already unpacked go in
// place in order up to the first that was not, and the result is kExtractStopped (or
// kExtractSucceeded when every entry was already unpacked). A stop that comes while the entries'
// paths are worked out ends the run before anything is written.
int ExtractArchive(const std::wstring& archivePath, const std::wstring& folder,
                   const ExtractProgress& progress = nullptr, std::vector<std::wstring>* written = nullptr,
                   const std::atomic<bool>* stop = nullptr, const ExtractLimits& limits = ExtractLimits());

}  // namespace platform
