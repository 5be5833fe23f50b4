// Folder creation for extraction.
#pragma once
#include <string>

namespace platform::zip {

// Creates `folder` and every missing folder above it; true when it exists as a folder afterwards.
bool CreateFolderTree(const std::wstring& folder);

// `path` without its last component.
std::wstring ParentFolder(const std::wstring& path);

}  // namespace platform::zip
