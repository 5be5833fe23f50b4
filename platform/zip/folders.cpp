#include "folders.h"

#include <windows.h>

namespace platform::zip {
namespace {

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CreateFolderTree(const std::wstring& folder) {
    if (folder.empty()) return false;
    if (IsFolder(folder)) return true;
    // Up to the nearest folder that exists, then down again creating each level.
    std::wstring parent = ParentFolder(folder);
    if (!parent.empty() && parent != folder) CreateFolderTree(parent);
    CreateDirectoryW(folder.c_str(), nullptr);
    return IsFolder(folder);
}

std::wstring ParentFolder(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace platform::zip
