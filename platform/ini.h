// Private-profile (INI) access with code page 936 section, key and value texts.
#pragma once
#include <string>

namespace platform {

std::string IniRead(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& defaultValue);
bool IniWrite(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value);

}  // namespace platform
