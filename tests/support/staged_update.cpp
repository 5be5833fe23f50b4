/*
 * Lists the files of a staging folder by relative path, each with its identity at the time of the
 * call; folders themselves are skipped, and the version is taken as given.
 */
#include "tests/support/staged_update.h"

#include "platform/folder_tree.h"

namespace testsupport {

common::StagedUpdate StagedUpdateIn(const std::wstring& programFolder, const std::string& version) {
    common::StagedUpdate update;
    update.version = version;
    const std::wstring staging = programFolder + L"\\update";
    for (const platform::TreeEntry& entry : platform::ListTree(staging))
        if (!entry.folder)
            update.files.push_back({entry.relative, platform::IdentityOf(staging + L"\\" + entry.relative), nullptr});
    return update;
}

}  // namespace testsupport
