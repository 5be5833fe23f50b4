#include "platform/folder_tree.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_moves.h"

namespace platform {
namespace {

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// The names in one folder, without "." and "..", sorted so listings do not depend on the volume.
std::vector<WIN32_FIND_DATAW> FolderContents(const std::wstring& folder) {
    std::vector<WIN32_FIND_DATAW> contents;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return contents;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") contents.push_back(found);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(contents.begin(), contents.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        return CompareStringOrdinal(a.cFileName, -1, b.cFileName, -1, TRUE) == CSTR_LESS_THAN;
    });
    return contents;
}

bool IsSubfolder(const WIN32_FIND_DATAW& found) {
    // A folder link is removed as a link, never followed into what it points at.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ParentFolder(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool CreateFolderTree(const std::wstring& folder, std::vector<std::wstring>* made) {
    if (folder.empty()) return false;
    // Up to the nearest folder that exists, then down again creating each level.
    std::vector<std::wstring> missing;
    for (std::wstring level = folder; !level.empty() && !IsFolder(level); level = ParentFolder(level)) {
        if (!missing.empty() && missing.back() == level) break;  // a root that does not exist
        missing.push_back(level);
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level)
        if (CreateDirectoryW(level->c_str(), nullptr) && made) made->push_back(*level);
    return IsFolder(folder);
}

bool RemoveTree(const std::wstring& path) {
    DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryW(path.c_str()) != FALSE;
        return RemoveFileAt(path);
    }
    // Depth first with an explicit list of folders, each visited twice: open, then emptied.
    std::vector<std::pair<std::wstring, bool>> folders{{path, false}};
    bool all = true;
    while (!folders.empty()) {
        auto [folder, opened] = folders.back();
        if (opened) {
            folders.pop_back();
            SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!RemoveDirectoryW(folder.c_str())) all = false;
            continue;
        }
        folders.back().second = true;
        for (const WIN32_FIND_DATAW& found : FolderContents(folder)) {
            std::wstring inner = folder + L"\\" + found.cFileName;
            if (IsSubfolder(found))
                folders.emplace_back(inner, false);
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? !RemoveDirectoryW(inner.c_str())
                                                                        : !RemoveFileAt(inner))
                all = false;
        }
    }
    return all && AttributesOf(path) == INVALID_FILE_ATTRIBUTES;
}

bool MakeFolderAnew(const std::wstring& folder) {
    return RemoveTree(folder) && CreateFolderTree(folder);
}

std::vector<TreeEntry> ListTree(const std::wstring& folder) {
    std::vector<TreeEntry> entries;
    // Breadth first would put a folder's files after other folders' folders; depth first keeps
    // each folder just before what it holds.
    std::vector<std::wstring> pending{L""};
    while (!pending.empty()) {
        std::wstring relative = pending.back();
        pending.pop_back();
        std::wstring prefix = relative.empty() ? relative : relative + L"\\";
        std::vector<std::wstring> subfolders;
        for (const WIN32_FIND_DATAW& found : FolderContents(relative.empty() ? folder : folder + L"\\" + relative)) {
            TreeEntry entry{prefix + found.cFileName, IsSubfolder(found)};
            entries.push_back(entry);
            if (entry.folder) subfolders.push_back(entry.relative);
        }
        // Pushed in reverse, so folders come out of the list in sorted order.
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
    return entries;
}

}  // namespace platform
