/*
 * Creates windows whose class procedure records each message it gets, and attaches them through
 * the real skin object. Because the recorder is the class procedure, it sits beneath the frame
 * procedure after the attach and shows what the frame let through. The record and the system
 * command switch are globals shared by all test windows, so a test clears or resets them itself.
 */
#include "tests/support/test_frame.h"

#include "skin/engine.h"
#include "skin/frame/window_commands.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/lifecycle.h"
#include "skin/state/state.h"

namespace skintest {
namespace {

const char kFormClass[] = "LumoraTestForm";
std::vector<Received> g_received;
bool g_runSystemCommands = false;

LRESULT CALLBACK RecordingFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the switch, so messages answered here without DefWindowProcA are in the list
    // too.
    g_received.push_back(Received{window, message, wParam, lParam});
    switch (message) {
        case WM_NCHITTEST:
            return kPreviousHitCode;
        case WM_NCLBUTTONDOWN:
        case WM_SYSCOMMAND:
            if (!g_runSystemCommands) return 0;
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterFormClass() {
    WNDCLASSA form{};
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = RecordingFormProc;
    form.hInstance = GetModuleHandleA(nullptr);
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    RegisterClassA(&form);  // fails harmlessly when already registered
}

}  // namespace

HWND CreateTestWindow(const FrameSetup& setup, DWORD style) {
    RegisterFormClass();
    return CreateWindowExA(0, kFormClass, setup.caption.c_str(),
                           style | (setup.visible ? WS_VISIBLE : 0), setup.x, setup.y,
                           setup.width, setup.height, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

HWND CreateTestFrame(const FrameSetup& setup) {
    // Creation already sends messages to the recorder, so call ClearReceived after this when only
    // later ones matter.
    HWND window = CreateTestWindow(setup);
    if (!window) return nullptr;
    skin::AttachSettings settings;
    settings.bannerHeight = setup.bannerHeight;
    settings.statusHeight = setup.statusHeight;
    settings.minimizeButton = true;
    settings.maximizeButton = true;
    settings.helpButton = true;
    settings.mainMenuButton = true;
    settings.resizable = setup.resizable;
    if (!skin::SkinObject()->AttachWindow(window, settings)) {
        // A window that could not be attached is destroyed here, since the caller gets null and
        // has no handle to do it with.
        DestroyWindow(window);
        return nullptr;
    }
    if (setup.maximized) {
        // The maximised look at the size given: the buttons as SC_MAXIMIZE leaves them.
        skin::SyncMaximizeButtons(*skin::LookupWindowRecord(window), true);
        // Painted after the buttons are switched, so that the composed frame shows the restore
        // button.
        skin::PaintFrame(window, 1);
    }
    return window;
}

int AddTestToolbarItem(HWND frame, const std::string& text, HICON icon, HWND page,
                       void (*callback)()) {
    // Window system handles carry no more than 32 significant bits, so the narrowing loses nothing
    // in a 64-bit build.
    const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(icon));
    if (!skin::SkinObject()->AddToolbarItem(frame, text, skin::ByteSpan(&handle, 4), page, callback))
        return 0;
    // The new item is the last one, so the count is its position: 8 for the first toolbar item
    // after six caption buttons and the status item.
    return skin::LookupWindowRecord(frame)->itemCount();
}

// This is the live list, not a copy: dispatching messages while iterating over it can reallocate
// it and leave iterators dangling.
const std::vector<Received>& ReceivedMessages() { return g_received; }
void ClearReceived() { g_received.clear(); }

int CountReceived(HWND window, UINT message) {
    int count = 0;
    for (const Received& r : g_received)
        if (r.window == window && r.message == message) ++count;
    return count;
}

// Holds for every test window until it is called again, so a test that passes true should set it
// back to false.
void LetSystemCommandsRun(bool run) { g_runSystemCommands = run; }

}  // namespace skintest
