// File operations on code page 936 paths.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

bool FileExists(const std::string& path);
bool DeleteFileAt(const std::string& path);
// Size in bytes, or -1 when the file is missing.
int64_t FileSize(const std::string& path);
// Folder of the running executable, without a trailing separator.
std::string ProgramFolder();
std::string ReadWholeFile(const std::string& path);

}  // namespace platform
