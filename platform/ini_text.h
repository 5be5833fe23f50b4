// The text of an INI file in code page 936 bytes: finding a value and setting one.
#pragma once
#include <string>

namespace platform {

// The value of `key` in the first section named `section`; false when there is none.
bool FindIniValue(const std::string& text, const std::string& section, const std::string& key, std::string& value);
// `text` with `key` in `section` set to `value`: the first such key's line is rewritten; a missing
// key goes after the section's last entry, a missing section at the end. New lines end in CR LF.
std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace platform
