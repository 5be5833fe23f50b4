// The reference for the start-up benchmark: the least a Win32 program does to show a window.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "BenchMinimal";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "BenchMinimal", "minimal", WS_OVERLAPPEDWINDOW, 50, 50, 760, 550, nullptr,
                                nullptr, instance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
