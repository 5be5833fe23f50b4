// File operations by UTF-16 path: a path may hold characters of any script.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

bool FileExists(const std::wstring& path);
// Size in bytes, or -1 when the file is missing.
int64_t FileSize(const std::wstring& path);
// Folder of the running executable, without a trailing separator.
std::wstring ProgramFolder();
// The whole file; false when it is missing or cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);
std::string ReadWholeFile(const std::wstring& path);  // empty when missing or unreadable
// Bytes this user may still write on the volume holding `path`, asked of its nearest folder that
// exists (so a folder about to be made can be asked about); -1 when the volume does not say.
int64_t FreeSpaceAt(const std::wstring& path);

}  // namespace platform
