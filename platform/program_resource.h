// A raw data resource (RCDATA) of a program file, read without running the program.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The bytes of the RCDATA resource `name` of the program at `programPath`, loaded as data only.
// False when the file is missing or no image, has no such resource, or it is larger than
// `maxBytes`.
bool ReadDataResource(const std::wstring& programPath, const wchar_t* name, size_t maxBytes, std::string& bytes);

}  // namespace platform
