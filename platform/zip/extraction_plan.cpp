#include "extraction_plan.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "entry_data.h"

namespace platform::zip {
namespace {

// Names differ for Windows only when they differ in more than case.
std::wstring FoldedCase(std::wstring name) {
    if (!name.empty()) CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    return name;
}

bool WithinLimits(const EntryPath& path, size_t destinationLength) {
    const std::wstring& relative = path.relative;
    size_t length = destinationLength + (relative.empty() ? 0 : 1 + relative.size()) + 1;  // and the zero
    size_t depth = relative.empty() ? 0 : 1 + std::count(relative.begin(), relative.end(), L'\\');
    return length <= kLongestPath && depth <= kDeepestPath;
}

// The files planned so far, in case-folded form. The folders above a path are looked up as views
// into it, so a path costs one copy.
class PlannedFiles {
public:
    bool AnyAbove(const std::wstring& relative) const {
        const std::wstring folded = FoldedCase(relative);
        const std::wstring_view path(folded);
        for (size_t slash = path.find(L'\\'); slash != std::wstring_view::npos; slash = path.find(L'\\', slash + 1))
            if (files_.count(path.substr(0, slash))) return true;
        return false;
    }
    void Add(const std::wstring& relative) { files_.insert(FoldedCase(relative)); }

private:
    std::set<std::wstring, std::less<>> files_;
};

// Why the plan ends at `entry`; nothing when the entry goes to `path`.
std::optional<PlanEnd> RefusalOf(const ZipEntry& entry, size_t destinationLength, const PlannedFiles& files,
                                 EntryPath& path) {
    // A name shrinks only by its "." and empty components: one longer than any path is refused
    // before they are looked at, and one of more bytes than such a name has (three a unit at
    // most) before it is decoded, so that a name of any length costs next to nothing.
    if (entry.rawName.size() >= 3 * kLongestPath) return PlanEnd::OverLimit;
    std::wstring name;
    if (!DecodeEntryName(entry, name)) return PlanEnd::BadEntry;
    if (name.size() >= kLongestPath) return PlanEnd::OverLimit;
    if (!SafeRelativePath(name, path)) return PlanEnd::BadEntry;
    if (!WithinLimits(path, destinationLength)) return PlanEnd::OverLimit;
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
                              const PlanStop& stopped) {
    ExtractionPlan plan;
    plan.paths.reserve(directory.entries.size());
    PlannedFiles files;
    for (const ZipEntry& entry : directory.entries) {
        if (stopped && stopped()) return Ended(std::move(plan), PlanEnd::Stopped);
        EntryPath path;
        if (std::optional<PlanEnd> refusal = RefusalOf(entry, destination.size(), files, path))
            return Ended(std::move(plan), *refusal);
        if (!path.isFolder) files.Add(path.relative);
        plan.paths.push_back(std::move(path));
    }
    return Ended(std::move(plan), PlanEnd::AllEntries);
}

}  // namespace platform::zip
