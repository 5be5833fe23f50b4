// The release list a main program carries under its signature (common/release_list.h).
#pragma once
#include <string>

#include "common/release_list.h"

namespace common {

// The list embedded in the program at `programPath`; false when it has none or none that parses
// (an ordinary developer build has none).
bool ReadEmbeddedReleaseList(const std::wstring& programPath, ReleaseList& list);

}  // namespace common
