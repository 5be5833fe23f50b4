#include "files.h"

#include <windows.h>

#include "file_moves.h"
#include "folder_tree.h"
#include "handles.h"
#include "text.h"

namespace platform {

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

int64_t FileSize(const std::string& path) { return FileSize(WideFromAnsi(path)); }

int64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string ProgramFolder() {
    // Cut in UTF-16: a code page 936 trail byte may equal '\\'.
    return AnsiFromWide(ParentFolder(RunningProgramPath()));
}

std::string ReadWholeFile(const std::string& path) {
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    std::string data;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        data.append(buffer, got);
    return data;
}

int64_t FreeSpaceAt(const std::wstring& path) {
    std::wstring folder = path;
    for (;;) {
        ULARGE_INTEGER free;
        // An empty path asks about the current folder's volume.
        if (GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &free, nullptr, nullptr))
            return free.QuadPart > INT64_MAX ? INT64_MAX : static_cast<int64_t>(free.QuadPart);
        if (folder.empty()) return -1;
        size_t slash = folder.find_last_of(L"\\/");
        folder.resize(slash == std::wstring::npos ? 0 : slash);
    }
}

}  // namespace platform
