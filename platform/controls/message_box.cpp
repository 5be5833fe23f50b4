/*
 * Shows modal boxes through MessageBoxW, converting narrow texts and titles to UTF-16 first.
 */
#include "platform/controls/message_box.h"

#include "platform/text.h"

namespace platform {

const char kDefaultMessageTitle[] = "信息：";

void ShowMessage(HWND owner, const char* text, const char* title) { ShowMessage(owner, WideFromAnsi(text), title); }

void ShowMessage(HWND owner, const std::wstring& text, const char* title) {
    MessageBoxW(owner, text.c_str(), WideFromAnsi(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

// Anything but IDYES counts as no, including the 0 that MessageBoxW returns when it cannot show
// the box.
bool AskYesNo(HWND owner, const char* text, const char* title) {
    return MessageBoxW(owner, WideFromAnsi(text).c_str(), WideFromAnsi(title).c_str(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

}  // namespace platform
