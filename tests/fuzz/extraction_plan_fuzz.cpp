// The extraction plan of a central directory read from the input. Every planned path is the
// entry's own, a safe relative path within the length and depth limits, and runs through no file
// planned before it; the plan ends where, and for the reason, its first unplanned entry gives; a
// stop asked for ends it before the entry it comes at. Names are decoded as the programs do, code
// page 936 through the shim in tests/fuzz/native_windows.
#include <windows.h>  // the shim's: the plan's own case folding

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_data.h"
#include "platform/zip/extraction_plan.h"
#include "platform/memory_source.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/relative_path_check.h"

using namespace platform::zip;

namespace {

const std::wstring kDestination = L"C:\\Program Files (x86)\\Lumora\\update";
// Where the paths go afterwards, as the updater's backup folder is longer than its staging one.
const std::wstring kLaterFolder = L"C:\\Program Files (x86)\\Lumora\\update.backup";

const size_t kGrowth = kLaterFolder.size() - kDestination.size();

// Every path an entry is known by, each with its terminating zero, is within the limit: under
// the destination, under the later folder, and a file's longest temporary one.
bool WithinLimits(const EntryPath& path) {
    const std::wstring& relative = path.relative;
    const std::wstring below = relative.empty() ? L"" : L"\\" + relative;
    std::vector<std::wstring> paths = {kDestination + below, kLaterFolder + below};
    if (!path.isFolder) {
        const std::wstring folder = kDestination + below.substr(0, below.rfind(L'\\'));
        paths.push_back(folder + L"\\~lumora-4294967295-4294967295.tmp");
    }
    size_t depth = 0;
    for (wchar_t c : below) depth += c == L'\\';
    for (const std::wstring& full : paths)
        if (full.size() + 1 > kLongestPath) return false;
    return depth <= kDeepestPath;
}

std::wstring Folded(std::wstring path) {
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

bool Below(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == L'\\';
}

// Why the plan must end at `entry` after the files in `files` (case-folded), worked out the plain
// way: each file compared with the whole path. Nothing when the entry goes to `path`.
std::optional<PlanEnd> Refusal(const ZipEntry& entry, const std::vector<std::wstring>& files, EntryPath& path) {
    // No name longer than a path, nor of more bytes than one (three a unit) to begin with.
    if (entry.rawName.size() >= 3 * kLongestPath) return PlanEnd::OverLimit;
    std::wstring name;
    if (!DecodeEntryName(entry, name)) return PlanEnd::BadEntry;
    if (name.size() >= kLongestPath) return PlanEnd::OverLimit;
    if (!SafeRelativePath(name, path)) return PlanEnd::BadEntry;
    if (!WithinLimits(path)) return PlanEnd::OverLimit;
    if (!path.isFolder && !EntryStreamer::IsSupported(entry)) return PlanEnd::BadEntry;
    const std::wstring folded = Folded(path.relative);
    for (const std::wstring& file : files)
        if (Below(folded, file)) return PlanEnd::BadEntry;
    return std::nullopt;
}

// How the plain way ends, with the paths it plans before.
PlanEnd PlainEnd(const CentralDirectory& directory, std::vector<EntryPath>& planned) {
    std::vector<std::wstring> files;
    for (const ZipEntry& entry : directory.entries) {
        EntryPath path;
        if (std::optional<PlanEnd> refusal = Refusal(entry, files, path)) return *refusal;
        if (!path.isFolder) files.push_back(Folded(path.relative));
        planned.push_back(path);
    }
    return PlanEnd::AllEntries;
}

void CheckPlan(const ExtractionPlan& plan, PlanEnd end, const std::vector<EntryPath>& planned) {
    FUZZ_CHECK(plan.end == end);
    // A plan cut short by a limit gives no path at all.
    FUZZ_CHECK(plan.paths.size() == (end == PlanEnd::OverLimit ? 0 : planned.size()));
    for (size_t i = 0; i < plan.paths.size(); ++i) {
        CheckRelativePath(plan.paths[i]);
        FUZZ_CHECK(WithinLimits(plan.paths[i]));
        FUZZ_CHECK(plan.paths[i].relative == planned[i].relative);
        FUZZ_CHECK(plan.paths[i].isFolder == planned[i].isFolder);
    }
}

// A stop at question `stopAt` (1 for the first entry) ends a plan that looks at that many
// entries, with no path; any other plan is the one without a stop.
void CheckStop(const CentralDirectory& directory, const ExtractionPlan& unstopped, size_t examined, size_t stopAt) {
    size_t asked = 0;
    const ExtractionPlan plan = PlanExtraction(directory, kDestination, kGrowth, [&] { return ++asked == stopAt; });
    if (stopAt <= examined) {
        FUZZ_CHECK(plan.end == PlanEnd::Stopped && plan.paths.empty());
        FUZZ_CHECK(asked == stopAt);
    } else {
        FUZZ_CHECK(plan.end == unstopped.end && plan.paths.size() == unstopped.paths.size());
        FUZZ_CHECK(asked == examined);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::MemorySource archive(data, size);
    CentralDirectory directory;
    if (!ReadCentralDirectory(archive, directory)) return 0;
    const ExtractionPlan plan = PlanExtraction(directory, kDestination, kGrowth);
    FUZZ_CHECK(plan.paths.size() <= directory.entries.size());
    std::vector<EntryPath> planned;
    const PlanEnd end = PlainEnd(directory, planned);
    CheckPlan(plan, end, planned);
    // The plan looks at the entries it plans and the first it refuses.
    const size_t examined = planned.size() + (end == PlanEnd::AllEntries ? 0 : 1);
    CheckStop(directory, plan, examined, 1);
    CheckStop(directory, plan, examined, directory.entries.size() / 2 + 1);
    return 0;
}
