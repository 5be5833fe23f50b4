// A shown frame driven by real pointer input (SetCursorPos and SendInput from a second thread),
// with the system's own move, size and maximise handling behind it: the frame is dragged by its
// banner, widened by its right edge, and maximised and restored by double-clicks.
// Its own program: a window as big as the screen makes Wine's X11 driver fail (BadWindow) once
// another window of the process has been destroyed, so the maximised frame must come first.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "skin/engine.h"
#include "tests/unit/skin_frame_fixture.h"

using namespace skin;

namespace {

std::atomic<int> g_loopsEntered{0}, g_loopsLeft{0}, g_markersTaken{0};

// The system's move and size loops announce themselves to the window.
LRESULT CALLBACK WatchSizeMoveLoops(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERSIZEMOVE) ++g_loopsEntered;
    if (code == HC_ACTION && call->message == WM_EXITSIZEMOVE) ++g_loopsLeft;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Markers taken from the queue, also by a modal loop of the system's.
LRESULT CALLBACK WatchMarkers(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == skintest::kMarkerMessage) ++g_markersTaken;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void SendButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// The pointer goes to (x, y) on the screen the way a moved mouse brings it there.
void MovePointer(int x, int y) {
    SetCursorPos(x, y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
}

// The user's hand: runs on its own thread while the window's thread dispatches, each action
// followed by a wait for what it must bring about.
class Hand {
public:
    struct Step {
        std::string what;
        std::function<void()> act;
        std::function<bool()> until;
    };
    explicit Hand(std::vector<Step> steps) : steps_(std::move(steps)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Hand() {
        if (thread_.joinable()) thread_.join();
    }
    bool done() const { return done_; }
    // The step that did not come about in time, or empty.
    const std::string& failedStep() const { return failed_; }

private:
    void Run() {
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
    std::vector<Step> steps_;
    std::string failed_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

RECT WindowRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

class RealInputTest : public skintest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        if (HasFatalFailure()) return;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, WatchSizeMoveLoops, nullptr, GetCurrentThreadId());
        markerHook_ = SetWindowsHookExA(WH_GETMESSAGE, WatchMarkers, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook_, nullptr);
        ASSERT_NE(markerHook_, nullptr);
        skintest::LetSystemCommandsRun(true);
    }
    void TearDown() override {
        if (hook_) UnhookWindowsHookEx(hook_);
        if (markerHook_) UnhookWindowsHookEx(markerHook_);
        FrameFixture::TearDown();
    }
    // Dispatches the window's messages until the hand has finished.
    void Perform(std::vector<Hand::Step> steps) {
        Hand hand(std::move(steps));
        EXPECT_TRUE(skintest::PumpUntil([&] { return hand.done(); }, 60000));
        EXPECT_EQ(hand.failedStep(), "");
    }
    // A step that proves the gesture left no move or size loop running: a marker posted now is
    // taken while every loop entered has been left.
    static Hand::Step NoLoopLeftRunning(HWND frame) {
        auto taken = std::make_shared<int>(0);
        return {"no loop left running",
                [frame, taken] {
                    *taken = g_markersTaken + 1;
                    PostMessageA(frame, skintest::kMarkerMessage, 0, 0);
                },
                [taken] { return g_markersTaken >= *taken && g_loopsEntered == g_loopsLeft; }};
    }
    HHOOK hook_ = nullptr, markerHook_ = nullptr;
};

TEST_F(RealInputTest, DragByTheBannerWidenByTheEdgeAndDoubleClickToMaximiseAndBack) {
    HWND frame = Frame(skintest::FrameSetup().At(100, 100).Shown());
    SetForegroundWindow(frame);
    ASSERT_TRUE(Settle(frame));
    const auto at = [frame](LONG left, LONG top, LONG right, LONG bottom) {
        return [=] {
            const RECT r = WindowRectOf(frame);
            return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
        };
    };
    const auto loopsLeft = [](int n) { return [n] { return g_loopsLeft >= n; }; };
    const auto loopsEntered = [](int n) { return [n] { return g_loopsEntered >= n; }; };

    // Dragged by the banner 60 right and 40 down.
    Perform({
        {"pointer to the banner", [] { MovePointer(500, 150); }, [] { return true; }},
        {"press: the move loop runs", [] { SendButton(MOUSEEVENTF_LEFTDOWN); }, loopsEntered(1)},
        {"move: the frame follows", [] { MovePointer(560, 190); }, at(160, 140, 960, 740)},
        {"release: the loop ends", [] { SendButton(MOUSEEVENTF_LEFTUP); }, loopsLeft(1)},
        NoLoopLeftRunning(frame),
    });
    EXPECT_TRUE(at(160, 140, 960, 740)());

    // Widened by 50 from the right edge (window x 798, on the 3-pixel edge).
    Perform({
        {"pointer to the right edge", [] { MovePointer(958, 400); }, [] { return true; }},
        {"press: the size loop runs", [] { SendButton(MOUSEEVENTF_LEFTDOWN); }, loopsEntered(2)},
        {"move: the frame widens", [] { MovePointer(1008, 400); }, at(160, 140, 1010, 740)},
        {"release: the loop ends", [] { SendButton(MOUSEEVENTF_LEFTUP); }, loopsLeft(2)},
        NoLoopLeftRunning(frame),
    });
    EXPECT_TRUE(at(160, 140, 1010, 740)());
    EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), 850);  // composed again at the new size

    // A double-click in the banner maximises the frame over the work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    const auto doubleClick = [](int x, int y) {
        MovePointer(x, y);
        for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
            SendButton(flags);
    };
    Perform({{"double-click in the banner", [&] { doubleClick(560, 190); },
              at(work.left, work.top, work.right, work.bottom)}});
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(GetWindowValue(frame, Velkin_Maximize), 1);
    EXPECT_EQ(Item(frame, 3).visible, 1);  // the restore button
    EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), work.right - work.left);

    // Again: back to where it was.
    Perform({{"double-click in the banner", [&] { doubleClick(work.left + 400, work.top + 50); },
              at(160, 140, 1010, 740)}});
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_EQ(GetWindowValue(frame, Velkin_Maximize), 0);
    EXPECT_EQ(Item(frame, 2).visible, 1);  // the maximise button
}

}  // namespace
