// Modal message boxes as the programs show them.
#pragma once
#include <windows.h>

namespace platform {

// The title every box has when the caller gives none.
extern const char kDefaultMessageTitle[];  // "信息："

void ShowMessage(HWND owner, const char* text, const char* title = kDefaultMessageTitle);
// True when the user answered Yes.
bool AskYesNo(HWND owner, const char* text, const char* title = kDefaultMessageTitle);

}  // namespace platform
