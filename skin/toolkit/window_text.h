// A window's text in code page 936, the engine's text, read through the UTF-16 call so that the
// system's code page never decides it.
#pragma once
#include <windows.h>

#include <string>

namespace skin {

std::string WindowTextOf(HWND window);

}  // namespace skin
