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
    if (IsFolder(folder)) return true;
    // Each level is attempted; levels such as "C:" or "\\server" fail harmlessly, and whatever
    // stands in the way shows in the final check.
    for (size_t end = folder.find_first_of(L"\\/", 1); end != std::wstring::npos;
         end = folder.find_first_of(L"\\/", end + 1))
        CreateDirectoryW(folder.substr(0, end).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    return IsFolder(folder);
}

std::wstring ParentFolder(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace platform::zip
