// The ZIP component: extracts an archive into a folder, entry by entry, reporting progress.
#pragma once
#include <functional>
#include <string>

namespace platform {

constexpr int kExtractSucceeded = 1;
constexpr int kExtractFailed = 0;
constexpr int kExtractPathMissing = -1;

// Receives the part done in per cent, 0 to 100; 100 only once everything is in place.
using ExtractProgress = std::function<void(int percent)>;

// Extracts every entry of `archivePath` under `folder` (both code page 936), creating folders as
// needed and replacing existing files, read-only ones included. Stops at the first entry that
// fails. Returns kExtractSucceeded, kExtractPathMissing when a path is empty or the archive does
// not exist, or kExtractFailed.
int ExtractArchive(const std::string& archivePath, const std::string& folder,
                   const ExtractProgress& progress = nullptr);

}  // namespace platform
