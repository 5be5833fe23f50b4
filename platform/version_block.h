// The ProductVersion inside a version resource's VS_VERSIONINFO block, read by offset through a
// ByteSource so that no length written in the block can take the reader past the block's bytes.
// Pure, for the fuzz target; ReadProductVersion hands it the block of a file.
#pragma once
#include <string>

#include "platform/byte_source.h"

namespace platform {

// The ProductVersion text of the StringFileInfo table of the first language and code page that
// \VarFileInfo\Translation lists, up to its first zero or the end of its value, as the system's
// VerQueryValueW finds it: children are found by key without regard to ASCII case, the first of
// a key counts. False, and `version` untouched, when a step of that path is missing, malformed
// or runs out of its parent, or the text is empty.
bool ProductVersionInBlock(const ByteSource& block, std::u16string& version);

}  // namespace platform
