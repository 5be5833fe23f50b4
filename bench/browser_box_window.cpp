// The second reference for the start-up benchmark: the least a program does to show the main
// window's browser box, the same control at the same place, navigated to the same home page
// before the window shows. What Lumora影视 takes beyond this is its own.
#include <windows.h>
#include <ole2.h>

#include "main/main_window.h"
#include "main/portal.h"
#include "platform/controls/browser_box.h"

namespace {

constexpr int kWidth = 760, kHeight = 550;  // the main window's form

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    OleInitialize(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "BenchBrowserBox";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "BenchBrowserBox", "browser box", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50,
                                kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT place = lumora::BrowserBoxPlace(client.right, client.bottom, platform::DpiScale());
    {
        platform::BrowserBox box(hwnd, "browser", place.left, place.top, place.right - place.left,
                                 place.bottom - place.top);
        box.SetAddress(lumora::PortalAddress(lumora::kHomePagePath));
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    OleUninitialize();
    return 0;
}
