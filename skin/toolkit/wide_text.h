// ANSI (code page 936) text to UTF-16 for the GDI+ calls, the only place the engine needs it.
#pragma once
#include <string>

namespace skin {

// The result's c_str() is the NUL-terminated buffer GDI+ takes; empty text gives just the NUL.
std::wstring AnsiToWide(const std::string& text);

}  // namespace skin
