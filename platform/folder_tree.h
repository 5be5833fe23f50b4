// Folders and the files under them, by UTF-16 path: what an update stages, moves and removes.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Names compare as the file system compares them: letter case ignored, no locale.
bool SameName(const std::wstring& a, const std::wstring& b);

bool IsFolder(const std::wstring& path);
bool IsFile(const std::wstring& path);  // exists and is no folder

// `path` without its last component.
std::wstring ParentFolder(const std::wstring& path);

// Creates `folder` and every missing folder above it, outermost first, in a loop: a deep path
// costs no stack. True when it exists as a folder afterwards. The folders it made are added to
// `made`, when given, outermost first.
bool CreateFolderTree(const std::wstring& folder, std::vector<std::wstring>* made = nullptr);

// Removes `path` and everything under it, read-only files included. True when nothing of it is
// left; what could not be removed (a file a process holds) stays, and so do the folders above it.
bool RemoveTree(const std::wstring& path);

// `folder` removed and made again, empty; false when something in it could not be removed.
bool MakeFolderAnew(const std::wstring& folder);

struct TreeEntry {
    std::wstring relative;  // below the listed folder, "\\"-separated
    bool folder = false;
};
// Every file and folder below `folder`, a folder before what it holds, names sorted within one
// folder. Empty when `folder` does not exist.
std::vector<TreeEntry> ListTree(const std::wstring& folder);

}  // namespace platform
