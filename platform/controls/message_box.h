// Modal message boxes as the programs show them.
#pragma once
#include <windows.h>

#include <string>

namespace platform {

// The title every box has when the caller gives none.
extern const char kDefaultMessageTitle[];  // "信息："

void ShowMessage(HWND owner, const char* text, const char* title = kDefaultMessageTitle);
// For a text that names a file as it is, in UTF-16: code page 936 would mark what it lacks.
void ShowMessage(HWND owner, const std::wstring& text, const char* title = kDefaultMessageTitle);
// True when the user answered Yes.
bool AskYesNo(HWND owner, const char* text, const char* title = kDefaultMessageTitle);

}  // namespace platform
