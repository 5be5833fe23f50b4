// The installed version: [Lumora影视] 版本号 in "config.ini" beside the running program.
#pragma once
#include <string>

namespace common {

extern const char kDefaultVersion[];  // LUMORA_VERSION: an installation without a record

std::wstring VersionRecordPath();  // "config.ini" in the program folder
std::wstring VersionRecordPathIn(const std::wstring& folder);  // "config.ini" in another folder
std::string ReadVersionRecord(const std::wstring& iniPath = VersionRecordPath());
bool WriteVersionRecord(const std::string& text, const std::wstring& iniPath = VersionRecordPath());

}  // namespace common
