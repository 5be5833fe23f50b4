#include "common/dropped_files.h"

#include <set>

#include "common/update_layout.h"

namespace common {
namespace {

bool IsUpdatesOwn(const std::wstring& name) {
    return FoldedName(name) == FoldedName(kMainProgramFile) ||
           UpdateLayout::IsReservedName(name.substr(0, name.find(L'\\')));
}

}  // namespace

std::vector<std::wstring> DroppedFiles(const ReleaseList& installed, const ReleaseList& next) {
    std::set<std::wstring> kept;
    for (const ReleaseFile& file : next.files) kept.insert(FoldedName(file.name));
    std::vector<std::wstring> dropped;
    for (const ReleaseFile& file : installed.files)
        if (IsListableName(file.name) && !kept.count(FoldedName(file.name)) && !IsUpdatesOwn(file.name))
            dropped.push_back(file.name);
    return dropped;
}

}  // namespace common
