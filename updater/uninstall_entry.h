// The installer's entry in the list of installed programs, kept true to the version that runs.
#pragma once
#include <string>

namespace pirvex {

// Sets DisplayVersion of the current user's uninstall entry when the entry's install location is
// `programFolder`: an entry of another copy elsewhere is left alone. False when nothing was set.
bool RecordDisplayVersion(const std::wstring& programFolder, const std::string& version);

}  // namespace pirvex
