// Test windows attached with the real AttachWindow, whose previous procedure (the "form's own"
// procedure under the frame procedure) records every message it receives.
//  - class "LumoraTestForm" (CS_DBLCLKS), a WS_POPUP window with WS_SYSMENU, WS_MINIMIZEBOX and
//    WS_MAXIMIZEBOX at the place and size given;
//  - attached with the banner and status heights given, all five caption buttons (close,
//    maximize, restore, minimize, main menu, help, then the status item) and resizable unless
//    NotResizable;
//  - ShownMaximized: the maximised look (restore button, no size grip) at the size given.
// The engine must be running (StartSkinEngine, both phases).
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace skintest {

struct FrameSetup {
    int x = 0, y = 0;
    int width = 800, height = 600;
    int bannerHeight = 80;
    int statusHeight = 26;
    bool resizable = true;
    bool maximized = false;
    bool visible = false;
    std::string caption;

    FrameSetup& At(int left, int top) { x = left; y = top; return *this; }
    FrameSetup& Sized(int w, int h) { width = w; height = h; return *this; }
    FrameSetup& WithCaption(std::string text) { caption = std::move(text); return *this; }
    FrameSetup& WithBannerHeight(int height) { bannerHeight = height; return *this; }
    FrameSetup& WithStatusHeight(int height) { statusHeight = height; return *this; }
    FrameSetup& NotResizable() { resizable = false; return *this; }
    FrameSetup& ShownMaximized() { maximized = true; return *this; }
    FrameSetup& Shown() { visible = true; return *this; }
};

// A window of the test class, not attached; null when it could not be made.
HWND CreateTestWindow(const FrameSetup& setup, DWORD style = WS_POPUP | WS_SYSMENU |
                                                             WS_MINIMIZEBOX | WS_MAXIMIZEBOX);

// CreateTestWindow, then attached as described above; null when either failed.
HWND CreateTestFrame(const FrameSetup& setup);

// A toolbar item added through the skin object with `icon` passed as a 4-byte handle (the
// item does not own it); returns its position, 0 when the frame is not attached.
int AddTestToolbarItem(HWND frame, const std::string& text, HICON icon, HWND page = nullptr,
                       void (*callback)() = nullptr);

// One message as the test class's procedure received it.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the test class's procedure received since the last ClearReceived, in order.
const std::vector<Received>& ReceivedMessages();
void ClearReceived();
// How many times `message` reached the test class's procedure for `window`.
int CountReceived(HWND window, UINT message);

// The test class's answers, so that a test can tell them from the frame's own:
//  - WM_NCHITTEST answers kPreviousHitCode;
//  - WM_NCLBUTTONDOWN and WM_SYSCOMMAND are recorded and answered 0 without the system's
//    modal move, size or window-state loops, unless LetSystemCommandsRun(true);
//  - everything else goes to DefWindowProcA.
inline constexpr LRESULT kPreviousHitCode = HTCLIENT;
void LetSystemCommandsRun(bool run);

// Dispatches this thread's waiting messages until `done` holds or `timeoutMs` passes.
template <typename Condition>
bool PumpUntil(Condition done, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace skintest
