// The version a program file states about itself. The updater compares the installed programs' own
// versions, not the version record in config.ini, which need not match the files beside it.
#pragma once
#include <string>

namespace platform {

// The ProductVersion string of the file's version resource, from the block of the first language
// and code page its translation table lists, in code page 936. False, and `version` untouched,
// when the file is missing or has no version resource or no (or an empty) ProductVersion.
bool ReadProductVersion(const std::wstring& programPath, std::string& version);

}  // namespace platform
