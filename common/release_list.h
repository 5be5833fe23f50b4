// The release list: the version of a release and every file it consists of besides the main
// program, with size and SHA-256. The main program carries it as a resource under its signature,
// so the updater can tell a whole release from a mix of signed files of several.
//
// The text, UTF-8, every line ending in "\n", nothing else:
//   lumora-release-list 1
//   version <1 to 64 printable ASCII characters, no space>
//   file <size in decimal, no leading zero> <SHA-256, 64 lowercase hex digits> <name>
// one "file" line per file; a name is a path below the program folder, components joined by
// "\", none empty, "." or "..", no drive, ":" or control characters, nothing Windows would
// change; no two names the same at any letter case, no file named as a folder of another.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr size_t kMaxReleaseListBytes = 64 * 1024;
inline constexpr wchar_t kReleaseListResource[] = L"RELEASE_LIST";  // the RCDATA of the main program

struct ReleaseFile {
    std::wstring name;
    uint64_t size = 0;
    std::array<unsigned char, 32> sha256{};
};

struct ReleaseList {
    std::string version;
    std::vector<ReleaseFile> files;
};

// The list's text, as ParseReleaseList reads it back; empty when the list breaks a rule above
// or the text would exceed kMaxReleaseListBytes.
std::string FormatReleaseList(const ReleaseList& list);

// False, and `list` untouched, for any text that is not exactly such a list.
bool ParseReleaseList(std::string_view text, ReleaseList& list);

// A file name as a list may hold it (see above).
bool IsListableName(const std::wstring& name);

}  // namespace common
