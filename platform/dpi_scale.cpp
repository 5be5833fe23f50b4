#include "platform/dpi_scale.h"

namespace platform {
namespace {

using GetDpiForWindowProc = UINT(WINAPI*)(HWND);

// Looked up once: the programs still start on Windows 7, whose user32 lacks it.
GetDpiForWindowProc GetDpiForWindowEntry() {
    static const auto entry = reinterpret_cast<GetDpiForWindowProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return entry;
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    if (!screen) return kDesignDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND window) {
    if (const GetDpiForWindowProc entry = GetDpiForWindowEntry()) {
        if (const UINT dpi = entry(window)) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

}  // namespace platform
