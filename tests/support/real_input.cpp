/*
 * Sends pointer and key input through SendInput, plays scripted steps of it on a second thread,
 * and counts the modal loops of a window's thread. A test builds a Hand and keeps dispatching on
 * the window's thread, while Run acts and polls each step's condition on its own. The loop
 * counters are globals because a hook procedure is given no object, and atomic so that the hand's
 * thread can read them while the hook counts.
 */
#include "tests/support/real_input.h"

namespace testsupport {
namespace {

// Nothing sets these back to zero, so totals carry over from one ModalLoopWatch to the next;
// compare with a value read beforehand.
std::atomic<int> g_loopsEntered[2], g_loopsLeft[2], g_systemMenusShown{0};

LRESULT CALLBACK WatchModalLoops(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION) {
        switch (call->message) {
            case WM_ENTERSIZEMOVE: ++g_loopsEntered[ModalLoopWatch::SizeMove]; break;
            case WM_EXITSIZEMOVE: ++g_loopsLeft[ModalLoopWatch::SizeMove]; break;
            case WM_ENTERMENULOOP: ++g_loopsEntered[ModalLoopWatch::Menu]; break;
            case WM_EXITMENULOOP: ++g_loopsLeft[ModalLoopWatch::Menu]; break;
            case WM_INITMENUPOPUP:
                // The high word of lParam is nonzero only when the popup is a window menu, so
                // ordinary menus are not counted.
                if (HIWORD(call->lParam)) ++g_systemMenusShown;
                break;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

INPUT KeyInput(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

void SendButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void MovePointer(int x, int y) {
    SetCursorPos(x, y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute coordinates divide the primary screen into 65536 parts. With x 100 on a 1920 wide
    // screen MulDiv gives 3413, which maps back to 99.99 and so to pixel 99; the added 1 brings it
    // to 100.02.
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
}

void ClickAt(int x, int y) {
    MovePointer(x, y);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
}

void TypeKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) inputs.push_back(KeyInput(key, 0));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
    // One call for the whole chord keeps other input from slipping in between its keys.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

Hand::Hand(std::vector<Step> steps) : steps_(std::move(steps)) {
    thread_ = std::thread([this] { Run(); });
}

Hand::~Hand() {
    // Waits for the steps still to come, so destroying a Hand early can block for up to 30 s at a
    // step whose condition needs this thread to dispatch.
    if (thread_.joinable()) thread_.join();
}

void Hand::Run() {
    for (const Step& step : steps_) {
        step.act();
        const DWORD start = GetTickCount();
        while (!step.until()) {
            // The unsigned difference stays right when the tick count wraps to 0.
            if (GetTickCount() - start > 30000) {
                failed_ = step.what;
                SendButton(MOUSEEVENTF_LEFTUP);  // never leave the button down
                // Set after failed_, so a thread that has seen done() true can read failedStep()
                // without a race.
                done_ = true;
                return;
            }
            Sleep(5);
        }
    }
    done_ = true;
}

ModalLoopWatch::ModalLoopWatch()
    : hook_(SetWindowsHookExA(WH_CALLWNDPROC, WatchModalLoops, nullptr, GetCurrentThreadId())) {}

ModalLoopWatch::~ModalLoopWatch() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

int ModalLoopWatch::entered(Loop loop) { return g_loopsEntered[loop]; }
int ModalLoopWatch::left(Loop loop) { return g_loopsLeft[loop]; }
int ModalLoopWatch::systemMenusShown() { return g_systemMenusShown; }

}  // namespace testsupport
