// Conversions between the programs' code page 936 text and UTF-16 at Win32 W-function borders.
#pragma once
#include <string>

namespace platform {

std::wstring WideFromAnsi(const std::string& ansi);
std::string AnsiFromWide(const std::wstring& wide);

}  // namespace platform
