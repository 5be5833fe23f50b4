/*
 * Reads and writes whole files through a handle that closes itself on every return path.
 */
#include "tests/support/file_bytes.h"

#include <windows.h>

#include "platform/handles.h"

namespace testsupport {

// WriteFile takes a 32-bit count: for longer contents the cast drops the high bits, and the
// comparison with the full size then answers false.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    platform::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    platform::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return std::nullopt;
    std::string data;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) data.append(buffer, got);
    // An empty file gives an empty string, distinct from nullopt.
    return data;
}

}  // namespace testsupport
