// The headers that make bytes a program image Windows could load: pure, so the decision can be
// fuzzed on bytes in memory and made on a file alike.
#pragma once
#include "platform/byte_source.h"

namespace platform {

// True when the bytes start with "MZ" and the offset at 0x3C points at a "PE\0\0" signature
// inside them: everything the loader needs to map them, whatever the file is called.
bool HasProgramImageHeaders(const ByteSource& bytes);

}  // namespace platform
