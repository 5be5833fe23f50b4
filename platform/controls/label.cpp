/*
 * Wraps a STATIC window whose text goes in and out through the UTF-16 calls, converted at this
 * boundary. The font is either the shared stock one, which is not owned here, or a scaled copy
 * kept in scaledFont_.
 */
#include "platform/controls/label.h"

#include <vector>

#include "platform/text.h"

namespace platform {

Label::Label(HWND parent, const char* name, int x, int y, int w, int h, const char* text)
    : Control(name, CreateWindowExW(0, L"STATIC", WideFromAnsi(text ? text : "").c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                                    x, y, w, h, parent, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

void Label::Rescale(DpiScale scale) {
    const HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    UniqueFont font;
    if (!scale.IsDesign()) {
        // The stock font is made for the screen's DPI: its height is taken back to the design
        // scale first.
        LOGFONTW face{};
        const HDC screen = GetDC(nullptr);
        const int screenDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
        if (screen) ReleaseDC(nullptr, screen);
        if (GetObjectW(guiFont, sizeof face, &face)) {
            // On a screen at twice kDesignDpi, a height of -24 goes back to -12 before the scale
            // is applied.
            face.lfHeight = scale(MulDiv(face.lfHeight, kDesignDpi, screenDpi > 0 ? screenDpi : kDesignDpi));
            font.reset(CreateFontIndirectW(&face));
        }
    }
    // If no scaled font could be made, the stock font is used. The new font is set before the old
    // one is freed, so the window never holds a deleted font.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font.get() : guiFont), TRUE);
    scaledFont_ = std::move(font);  // the one it replaces is no longer selected
}

void Label::SetText(const std::string& text) { SetWindowTextW(hwnd_, WideFromAnsi(text).c_str()); }

std::string Label::Text() const {
    // One more than the length, for the terminating null.
    std::vector<wchar_t> buffer(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1);
    int n = GetWindowTextW(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
    return AnsiFromWide(std::wstring_view(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0));
}

}  // namespace platform
