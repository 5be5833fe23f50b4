// Whole files as byte strings, for tests that make their inputs on disk and read what came out.
#pragma once
#include <optional>
#include <string>

namespace testsupport {

// Creates or replaces the file at `path` with `bytes`; false when it could not be written whole.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// The file's bytes; nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::wstring& path);

}  // namespace testsupport
