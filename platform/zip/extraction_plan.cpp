#include "extraction_plan.h"

#include <windows.h>

#include <set>
#include <utility>

#include "entry_data.h"

namespace platform::zip {
namespace {

// Names differ for Windows only when they differ in more than case.
std::wstring FoldedCase(std::wstring name) {
    if (!name.empty()) CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    return name;
}

// True when a folder above `relative` is one of `files`.
bool RunsThroughAFile(const std::wstring& relative, const std::set<std::wstring>& files) {
    for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', slash + 1))
        if (files.count(FoldedCase(relative.substr(0, slash)))) return true;
    return false;
}

}  // namespace

ExtractionPlan PlanExtraction(const CentralDirectory& directory) {
    ExtractionPlan plan;
    plan.paths.reserve(directory.entries.size());
    std::set<std::wstring> files;
    for (const ZipEntry& entry : directory.entries) {
        std::wstring name;
        EntryPath path;
        if (!DecodeEntryName(entry, name) || !SafeRelativePath(name, path)) return plan;
        if (!path.isFolder && !EntryStreamer::IsSupported(entry)) return plan;
        if (RunsThroughAFile(path.relative, files)) return plan;
        if (!path.isFolder) files.insert(FoldedCase(path.relative));
        plan.paths.push_back(std::move(path));
    }
    plan.complete = true;
    return plan;
}

}  // namespace platform::zip
