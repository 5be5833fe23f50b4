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

// Receives the part done in per cent, 0 to 100; 100 only once everything is in place.
using ExtractProgress = std::function<void(int percent)>;

// Extracts every entry of `archivePath` under `folder` (both code page 936), creating folders as
// needed and replacing existing files, read-only ones included. Stops at the first entry that
// fails. An archive whose entries share bytes, that lists more entries than a plain archive can,
// or whose stated content is more than the volume has free fails before anything is written.
// Returns kExtractSucceeded, kExtractPathMissing when a path is empty or the archive does not
// exist, or kExtractFailed. `written`, when given, receives the full path of each file put in
// place, in order (also those written before a failure).
// Once `stop` (when given) turns true, from another thread, the extraction ends within one read
// block: the entry under way is removed, the entries already in place stay, and the result is
// kExtractStopped.
int ExtractArchive(const std::string& archivePath, const std::string& folder,
                   const ExtractProgress& progress = nullptr, std::vector<std::wstring>* written = nullptr,
                   const std::atomic<bool>* stop = nullptr);

}  // namespace platform
