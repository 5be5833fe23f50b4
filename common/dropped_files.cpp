/*
 * Subtracts the new release's names from the installed ones by folded name, also leaving out names
 * that are not listable or belong to the update itself.
 */
#include "common/dropped_files.h"

#include <set>

#include "common/update_layout.h"
#include "platform/folded_name.h"

namespace common {
namespace {

bool IsUpdatesOwn(const std::wstring& name) {
    // Only the first path part is held against the reserved names: `a\b` is tested as `a`, a name
    // without backslash whole.
    return platform::FoldedName(name) == platform::FoldedName(kMainProgramFile) ||
           UpdateLayout::IsReservedName(name.substr(0, name.find(L'\\')));
}

}  // namespace

std::vector<std::wstring> DroppedFiles(const ReleaseList& installed, const ReleaseList& next) {
    std::set<std::wstring> kept;
    for (const ReleaseFile& file : next.files) kept.insert(platform::FoldedName(file.name));
    std::vector<std::wstring> dropped;
    for (const ReleaseFile& file : installed.files)
        if (IsListableName(file.name) && !kept.count(platform::FoldedName(file.name)) && !IsUpdatesOwn(file.name))
            dropped.push_back(file.name);
    return dropped;
}

}  // namespace common
