#include "platform/controls/message_box.h"

namespace platform {

const char kDefaultMessageTitle[] = "信息：";

void ShowMessage(HWND owner, const char* text, const char* title) {
    MessageBoxA(owner, text, title, MB_OK | MB_ICONINFORMATION);
}

bool AskYesNo(HWND owner, const char* text, const char* title) {
    return MessageBoxA(owner, text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace platform
