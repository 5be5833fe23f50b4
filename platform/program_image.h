// Whether a file is a program image that Windows could load, judged by its content alone.
#pragma once
#include "platform/locked_file.h"

namespace platform {

// True when the file's bytes carry a program image's headers (HasProgramImageHeaders), read
// through the file's own handle, whatever the file is called.
bool IsProgramImage(const LockedFile& file);

}  // namespace platform
