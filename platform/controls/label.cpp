#include "platform/controls/label.h"

#include <vector>

namespace platform {

Label::Label(HWND parent, const char* name, int x, int y, int w, int h, const char* text)
    : Control(name, CreateWindowExA(0, "STATIC", text ? text : "", WS_CHILD | WS_VISIBLE | SS_LEFT,
                                    x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr)) {
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

std::string Label::Text() const {
    std::vector<char> buffer(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1);
    int n = GetWindowTextA(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace platform
