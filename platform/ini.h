// INI files as the programs' earlier versions wrote them through the profile functions: section,
// key and value in code page 936 bytes. Read and written here byte for byte, because the profile
// functions take such a file in the system's code page, which differs with the display language.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The most bytes an INI file of ours may hold: a few lines are all the programs write, and a file
// larger than this, wherever it came from, is read no further.
constexpr size_t kLargestIniFile = 64 * 1024;

enum class IniFileRead { Read, Missing, TooLarge, Unreadable };
// The whole of `file` in `text` when it holds at most kLargestIniFile bytes; otherwise `text` is
// empty and the result says why.
IniFileRead ReadIniFile(const std::wstring& file, std::string& text);

// The value of `key` in `section`, or `defaultValue` when the file, section or key is missing, or
// the file cannot be read or is larger than kLargestIniFile.
// Names compare as the profile functions compare them (letter case ignored); the value loses the
// blanks around it and one pair of quotes around it, as they also do.
std::string IniRead(const std::wstring& file, const std::string& section, const std::string& key,
                    const std::string& defaultValue);
// Sets `key` in `section` to `value`, making the file, section or key as needed and leaving every
// other byte of the file as it was; the file is replaced whole, never left half written. False,
// with the file untouched, when it exists but cannot be read or is larger than kLargestIniFile, or
// when a name or the value holds a line end, which would make another entry of it.
bool IniWrite(const std::wstring& file, const std::string& section, const std::string& key,
              const std::string& value);

}  // namespace platform
