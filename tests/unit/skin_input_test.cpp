// A shown frame driven by real pointer input (SetCursorPos and SendInput from a second thread),
// with the system's own move, size and maximise handling behind it: the frame is dragged by its
// banner, widened by its right edge, and maximised and restored by double-clicks.
// Its own program: a window as big as the screen makes Wine's X11 driver fail (BadWindow) once
// another window of the process has been destroyed, so the maximised frame must come first.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "skin/engine.h"
#include "tests/support/real_input.h"
#include "tests/unit/skin_frame_fixture.h"

using namespace skin;

namespace {

using testsupport::Hand;
using testsupport::MovePointer;
using testsupport::SendButton;
using testsupport::ModalLoopWatch;

std::atomic<int> g_markersTaken{0};

// Markers taken from the queue, also by a modal loop of the system's.
LRESULT CALLBACK WatchMarkers(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == skintest::kMarkerMessage) ++g_markersTaken;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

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
        markerHook_ = SetWindowsHookExA(WH_GETMESSAGE, WatchMarkers, nullptr, GetCurrentThreadId());
        ASSERT_TRUE(loops_.installed());
        ASSERT_NE(markerHook_, nullptr);
        skintest::LetSystemCommandsRun(true);
    }
    void TearDown() override {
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
                [taken] {
                    return g_markersTaken >= *taken && ModalLoopWatch::entered(ModalLoopWatch::SizeMove) ==
                                                           ModalLoopWatch::left(ModalLoopWatch::SizeMove);
                }};
    }
    ModalLoopWatch loops_;
    HHOOK markerHook_ = nullptr;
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
    constexpr auto kSizeMove = ModalLoopWatch::SizeMove;
    const auto loopsLeft = [](int n) { return [n] { return ModalLoopWatch::left(kSizeMove) >= n; }; };
    const auto loopsEntered = [](int n) { return [n] { return ModalLoopWatch::entered(kSizeMove) >= n; }; };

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

    // The pointer flung into the screen's top-right corner is on Close: along the top row and down
    // the right column beside it. (The corner pixel itself is checked with messages in
    // skin_frame_test: there Wine's pointer reports leaving the window.)
    const auto hovered = [frame](int32_t position) {
        return [frame, position] { return LookupWindowRecord(frame)->hoverItem == position; };
    };
    for (const POINT at : {POINT{work.right - 2, work.top}, POINT{work.right - 1, work.top + 1}}) {
        Perform({{"pointer beside the screen's top-right pixel", [at] { MovePointer(at.x, at.y); }, hovered(1)},
                 {"pointer away", [] { MovePointer(600, 300); }, hovered(-1)}});
    }

    // Again: back to where it was.
    Perform({{"double-click in the banner", [&] { doubleClick(work.left + 400, work.top + 50); },
              at(160, 140, 1010, 740)}});
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_EQ(GetWindowValue(frame, Velkin_Maximize), 0);
    EXPECT_EQ(Item(frame, 2).visible, 1);  // the maximise button

    // The minimise button's first row (window y 1) is the button's, not the top sizing edge's.
    const RECT minimise = Item(frame, 4).rect;
    Perform({{"pointer to the minimise button's first row", [&] { MovePointer(160 + minimise.left + 5, 141); },
              hovered(4)}});
}

}  // namespace
