/*
 * Creates or reopens the file of a download and writes blocks into it at given offsets. Both ways
 * of opening work on a local handle and move it into file_ only at the end, so a failed call
 * leaves file_ as it was. One of them must have succeeded before WriteAt, which does not check the
 * handle.
 */
#include "save_file.h"

#include <algorithm>

#include "platform/file_offset.h"
#include "platform/files.h"
#include "platform/text.h"

namespace platform::download {
namespace {

constexpr int kMostNumberedNames = 9999;

// Opens a file that did not exist before; INVALID_HANDLE_VALUE otherwise.
HANDLE CreateNew(const std::wstring& path) {
    // CREATE_NEW tests and creates in one step, so two tasks cannot both get the same name.
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring NumberedName(const std::wstring& path, int number) {
    // Worked on in UTF-16: a code page 936 trail byte may look like '\\'.
    size_t folderEnd = path.find_last_of(L"\\/");
    size_t nameStart = folderEnd == std::wstring::npos ? 0 : folderEnd + 1;
    size_t dot = path.find_last_of(L'.');
    // A dot in a folder name or at the start of the name begins no extension: "a.b\name" becomes
    // "a.b\name(1)".
    if (dot == std::wstring::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + L"(" + std::to_wstring(number) + L")" + path.substr(dot);
}

DWORD SaveFile::Create(const std::wstring& wide, int64_t length, int64_t keepFree) {
    if (wide.empty()) return ERROR_INVALID_NAME;
    // Laying out a file longer than the space left would only fail later, or fill the volume.
    int64_t freeSpace = FreeSpaceAt(wide);
    // With 100 bytes free and 30 to keep, 70 pass and 71 do not. The clamp keeps the difference
    // from going negative; an unknown length of -1 passes.
    if (freeSpace >= 0 && length > freeSpace - std::clamp<int64_t>(keepFree, 0, freeSpace)) return ERROR_DISK_FULL;
    UniqueHandle file(CreateNew(wide));
    numbered_ = !file;
    for (int n = 1; !file && n <= kMostNumberedNames; ++n) {
        DWORD error = GetLastError();
        // Only a taken name is worth another number; other errors end the search at once.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
        file.reset(CreateNew(NumberedName(wide, n)));
    }
    if (!file) return GetLastError();
    LARGE_INTEGER end;
    end.QuadPart = length > 0 ? length : 0;
    // The full length is set before any data arrives, which is why a partly filled file can still
    // match its record's total.
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
        DWORD error = GetLastError();
        return error ? error : ERROR_DISK_FULL;
    }
    file_ = std::move(file);
    return 0;
}

DWORD SaveFile::OpenExisting(const std::wstring& path, int64_t length) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE | GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    if (size.QuadPart != length) return ERROR_INVALID_DATA;  // changed since its record was read
    file_ = std::move(file);
    numbered_ = false;
    return 0;
}

bool SaveFile::WriteAt(int64_t offset, const char* data, DWORD size) {
    while (size > 0) {
        OVERLAPPED at = OverlappedAt(static_cast<uint64_t>(offset));
        DWORD written = 0;
        // A write may take fewer bytes than asked, so the loop goes on with the rest; zero bytes
        // count as failure, or it would never end.
        if (!WriteFile(file_.get(), data, size, &written, &at) || written == 0) return false;
        offset += written;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace platform::download
