// File operations on code page 936 paths.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

bool FileExists(const std::string& path);
bool DeleteFileAt(const std::string& path);
// Size in bytes, or -1 when the file is missing.
int64_t FileSize(const std::string& path);
int64_t FileSize(const std::wstring& path);
// Folder of the running executable, without a trailing separator.
std::string ProgramFolder();
std::string ReadWholeFile(const std::string& path);
// Bytes this user may still write on the volume holding `path`, asked of its nearest folder that
// exists (so a folder about to be made can be asked about); -1 when the volume does not say.
int64_t FreeSpaceAt(const std::wstring& path);

}  // namespace platform
