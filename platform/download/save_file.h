// The file a download is written into: created anew, never over an existing file.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace platform::download {

// "dir\name.ext" numbered n: "dir\name(n).ext".
std::wstring NumberedName(const std::wstring& path, int number);

class SaveFile {
public:
    // Creates `path`, or when it exists the first free NumberedName of it, at `length` bytes
    // (a file of unknown length starts empty). 0, or the Win32 error: ERROR_DISK_FULL, with
    // nothing created, when the length would leave less than `keepFree` bytes free on the volume.
    DWORD Create(const std::wstring& path, int64_t length, int64_t keepFree = 0);
    // Opens the file an earlier task left at `path`, which must be `length` bytes long.
    DWORD OpenExisting(const std::wstring& path, int64_t length);
    // True when the file is at the path asked for, not at a numbered name beside it.
    bool AtRequestedPath() const { return file_ && !numbered_; }
    // Writes at an offset; several threads may write their own parts.
    bool WriteAt(int64_t offset, const char* data, DWORD size);
    void Close() { file_.reset(); }

private:
    UniqueHandle file_;
    bool numbered_ = false;
};

}  // namespace platform::download
