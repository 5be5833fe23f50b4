// A window's text as the A functions give it (code page 936 bytes).
#pragma once
#include <windows.h>

#include <string>

namespace skin {

std::string WindowTextOf(HWND window);

}  // namespace skin
