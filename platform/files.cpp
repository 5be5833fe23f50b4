/*
 * Looks up files by path and reads them whole, keeping nothing between calls. Failures come back
 * as plain values (false, -1 or an empty string), without the reason.
 */
#include "files.h"

#include <windows.h>

#include "file_moves.h"
#include "folder_tree.h"
#include "handles.h"

namespace platform {

// True for a folder as well: having attributes is enough.
bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring ProgramFolder() { return ParentFolder(RunningProgramPath()); }

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    // Sharing writes lets this open a file that another program is still writing to.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            // Drops what earlier passes appended, so a failed read does not hand back part of a
            // file.
            bytes.clear();
            return false;
        }
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

std::string ReadWholeFile(const std::wstring& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

int64_t FreeSpaceAt(const std::wstring& path) {
    std::wstring folder = path;
    for (;;) {
        ULARGE_INTEGER free;
        // An empty path asks about the current folder's volume.
        if (GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &free, nullptr, nullptr))
            return free.QuadPart > INT64_MAX ? INT64_MAX : static_cast<int64_t>(free.QuadPart);
        // The empty path is the last one tried, so its failure ends the climb.
        if (folder.empty()) return -1;
        size_t slash = folder.find_last_of(L"\\/");
        // Drops the last component: `C:\a\b` becomes `C:\a`, then `C:`, then empty; a name without
        // a separator becomes empty at once.
        folder.resize(slash == std::wstring::npos ? 0 : slash);
    }
}

}  // namespace platform
