/*
 * Reads the text into a buffer one longer than the reported length, for the closing NUL, then
 * converts only the characters actually copied.
 */
#include "skin/toolkit/window_text.h"

#include <vector>

#include "platform/text.h"

namespace skin {

std::string WindowTextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::string();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return platform::AnsiFromWide(std::wstring_view(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0));
}

}  // namespace skin
