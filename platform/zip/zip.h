// The ZIP component: extracts an archive into a folder, entry by entry, reporting progress.
#pragma once
#include <atomic>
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

// Extracts every entry of `archivePath` under `folder` (both code page 936), creating folders as
// needed and replacing existing files, read-only ones included. Stops at the first entry that
// fails. An archive whose entries share bytes, that lists more entries than a plain archive can,
// or whose stated content is more than the volume has free fails before anything is written.
// Returns kExtractSucceeded, kExtractPathMissing when a path is empty or the archive does not
// exist, or kExtractFailed. `written`, when given, receives the full path of each file put in
// place, in order (also those written before a failure).
// Once `stop` (when given) turns true, from another thread or from `progress`, the extraction
// ends within one read block: the entries under way are removed, those already unpacked go in
// place in order up to the first that was not, and the result is kExtractStopped (or
// kExtractSucceeded when every entry was already unpacked).
int ExtractArchive(const std::string& archivePath, const std::string& folder,
                   const ExtractProgress& progress = nullptr, std::vector<std::wstring>* written = nullptr,
                   const std::atomic<bool>* stop = nullptr);

}  // namespace platform
