#include "tests/support/real_input.h"

namespace testsupport {
namespace {

std::atomic<int> g_loopsEntered{0}, g_loopsLeft{0};

LRESULT CALLBACK WatchSizeMoveLoops(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERSIZEMOVE) ++g_loopsEntered;
    if (code == HC_ACTION && call->message == WM_EXITSIZEMOVE) ++g_loopsLeft;
    return CallNextHookEx(nullptr, code, wParam, lParam);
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
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
}

void ClickAt(int x, int y) {
    MovePointer(x, y);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
}

Hand::Hand(std::vector<Step> steps) : steps_(std::move(steps)) {
    thread_ = std::thread([this] { Run(); });
}

Hand::~Hand() {
    if (thread_.joinable()) thread_.join();
}

void Hand::Run() {
    for (const Step& step : steps_) {
        step.act();
        const DWORD start = GetTickCount();
        while (!step.until()) {
            if (GetTickCount() - start > 10000) {
                failed_ = step.what;
                SendButton(MOUSEEVENTF_LEFTUP);  // never leave the button down
                done_ = true;
                return;
            }
            Sleep(5);
        }
    }
    done_ = true;
}

SizeMoveLoopWatch::SizeMoveLoopWatch()
    : hook_(SetWindowsHookExA(WH_CALLWNDPROC, WatchSizeMoveLoops, nullptr, GetCurrentThreadId())) {}

SizeMoveLoopWatch::~SizeMoveLoopWatch() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

int SizeMoveLoopWatch::entered() { return g_loopsEntered; }
int SizeMoveLoopWatch::left() { return g_loopsLeft; }

}  // namespace testsupport
