#include "extraction_plan.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "entry_data.h"
#include "platform/folded_name.h"
#include "staged_name.h"

namespace platform::zip {
namespace {

// What an entry's paths are measured from: the destination, and how much longer than it the
// folder is where the caller later moves or copies what is unpacked.
struct PathRoom {
    size_t destinationLength;
    size_t growth;
};

// The longest of an entry's paths, with the terminating zero: its own under the longer folder
// and, for a file, the temporary file it is written to first under the destination.
size_t LongestPathOf(const EntryPath& path, const PathRoom& room) {
    const std::wstring& relative = path.relative;
    const size_t longest = room.destinationLength + room.growth + (relative.empty() ? 0 : 1 + relative.size()) + 1;
    if (path.isFolder) return longest;
    const size_t slash = relative.rfind(L'\\');
    const size_t folders = slash == std::wstring::npos ? 0 : 1 + slash;  // a separator and the folders above it
    return std::max(longest, room.destinationLength + folders + 1 + kLongestStagedName + 1);
}

bool WithinLimits(const EntryPath& path, const PathRoom& room) {
    const std::wstring& relative = path.relative;
    size_t depth = relative.empty() ? 0 : 1 + std::count(relative.begin(), relative.end(), L'\\');
    return LongestPathOf(path, room) <= kLongestPath && depth <= kDeepestPath;
}

// The files planned so far, in case-folded form. The folders above a path are looked up as views
// into it, so a path costs one copy.
class PlannedFiles {
public:
    bool AnyAbove(const std::wstring& relative) const {
        const std::wstring folded = FoldedName(relative);
        const std::wstring_view path(folded);
        for (size_t slash = path.find(L'\\'); slash != std::wstring_view::npos; slash = path.find(L'\\', slash + 1))
            if (files_.count(path.substr(0, slash))) return true;
        return false;
    }
    void Add(const std::wstring& relative) { files_.insert(FoldedName(relative)); }

private:
    std::set<std::wstring, std::less<>> files_;
};

// Why the plan ends at `entry`; nothing when the entry goes to `path`.
std::optional<PlanEnd> RefusalOf(const ZipEntry& entry, const PathRoom& room, const PlannedFiles& files,
                                 EntryPath& path) {
    // A name shrinks only by its "." and empty components: one longer than any path is refused
    // before they are looked at, and one of more bytes than such a name has (three a unit at
    // most) before it is decoded, so that a name of any length costs next to nothing.
    if (entry.rawName.size() >= 3 * kLongestPath) return PlanEnd::OverLimit;
    std::wstring name;
    if (!DecodeEntryName(entry, name)) return PlanEnd::BadEntry;
    if (name.size() >= kLongestPath) return PlanEnd::OverLimit;
    if (!SafeRelativePath(name, path)) return PlanEnd::BadEntry;
    if (!WithinLimits(path, room)) return PlanEnd::OverLimit;
    if (!path.isFolder && !EntryStreamer::IsSupported(entry)) return PlanEnd::BadEntry;
    if (files.AnyAbove(path.relative)) return PlanEnd::BadEntry;
    return std::nullopt;
}

ExtractionPlan Ended(ExtractionPlan plan, PlanEnd end) {
    if (end == PlanEnd::OverLimit || end == PlanEnd::Stopped) plan.paths.clear();
    plan.end = end;
    return plan;
}

}  // namespace

ExtractionPlan PlanExtraction(const CentralDirectory& directory, const std::wstring& destination,
                              size_t pathGrowth, const PlanStop& stopped) {
    const PathRoom room{destination.size(), pathGrowth};
    ExtractionPlan plan;
    plan.paths.reserve(directory.entries.size());
    PlannedFiles files;
    for (const ZipEntry& entry : directory.entries) {
        if (stopped && stopped()) return Ended(std::move(plan), PlanEnd::Stopped);
        EntryPath path;
        if (std::optional<PlanEnd> refusal = RefusalOf(entry, room, files, path))
            return Ended(std::move(plan), *refusal);
        if (!path.isFolder) files.Add(path.relative);
        plan.paths.push_back(std::move(path));
    }
    return Ended(std::move(plan), PlanEnd::AllEntries);
}

}  // namespace platform::zip
