// Whether a file is a program image that Windows could load, judged by its content alone.
#pragma once
#include "platform/locked_file.h"

namespace platform {

// True when the file starts with "MZ" and the offset at 0x3C points at a "PE\0\0" header inside
// the file: everything the loader needs to map it, whatever the file is called.
bool IsProgramImage(const LockedFile& file);

}  // namespace platform
