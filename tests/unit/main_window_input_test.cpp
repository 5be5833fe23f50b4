// The main program's skinned window, in this process with its browser box and channel bar,
// driven by real pointer input: widened from its right edge beside the browser box, its left edge
// found beside the boxes too, taken through maximise, minimise and back by its own buttons and by
// the commands that the taskbar and the window menu send, and maximised on each of two monitors.
// Its own program: a window as big as the screen makes Wine's X11 driver fail (BadWindow) once
// another window of the process has been destroyed, so the maximised window must come first.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "main/main_window.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
#include "skin/state/properties.h"
#include "tests/support/real_input.h"
#include "tests/support/test_frame.h"
#include "tests/unit/skin_state_picture.h"
#include "tests/unit/skinned_main_window.h"

namespace {

using testsupport::Hand;
using testsupport::ModalLoopWatch;

constexpr int kMaximize = 2, kRestore = 3, kMinimize = 4;  // caption button positions

class MainWindowInput : public testsupport::SkinnedMainWindowInProcess {
protected:
    static RECT WindowRect() {
        RECT r{};
        GetWindowRect(hwnd(), &r);
        return r;
    }
    // Dispatches the window's messages until the hand has finished.
    static void Perform(std::vector<Hand::Step> steps) {
        Hand hand(std::move(steps));
        EXPECT_TRUE(skintest::PumpUntil([&] { return hand.done(); }, 60000));
        EXPECT_EQ(hand.failedStep(), "");
    }
    // The middle of a caption button on the screen.
    static POINT ButtonCentre(int position) {
        const RECT& r = record().item(position)->rect;
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(hwnd(), &centre);
        return centre;
    }
    // The button's middle clicked with the pointer, then messages dispatched until `state` holds.
    static void ClickButtonUntil(int position, bool (*state)()) {
        const POINT at = ButtonCentre(position);
        Perform({{"click", [at] { testsupport::ClickAt(at.x, at.y); }, [] { return true; }}});
        ASSERT_TRUE(skintest::PumpUntil(state, 20000));
    }
    // Messages dispatched until the window holds `state` and its frame was composed at its size.
    static void AwaitComposed(bool (*state)()) {
        ASSERT_TRUE(skintest::PumpUntil(
            [state] {
                const RECT r = WindowRect();
                return state() && skin::GetWindowValue(hwnd(), skin::Velkin_nWidth) == r.right - r.left &&
                       skin::GetWindowValue(hwnd(), skin::Velkin_nHeight) == r.bottom - r.top;
            },
            20000));
    }
    static bool Maximised() { return IsZoomed(hwnd()) && !IsIconic(hwnd()); }
    static bool Iconic() { return IsIconic(hwnd()) != 0; }
    static bool Normal() { return !IsZoomed(hwnd()) && !IsIconic(hwnd()); }
};

TEST_F(MainWindowInput, ButtonsAndThePictureFollowTheStateTheWindowComesBackIn) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
    const LONG workWidth = monitor.rcWork.right - monitor.rcWork.left;
    SetForegroundWindow(hwnd());
    ASSERT_TRUE(Normal());

    {
        SCOPED_TRACE("maximised by its button, minimised by its button, restored from the taskbar");
        ClickButtonUntil(kMaximize, Maximised);
        ClickButtonUntil(kMinimize, Iconic);
        PostMessageA(hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
        AwaitComposed(Maximised);
        EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_nWidth), workWidth);
        skintest::ExpectPictureOfState(hwnd());
    }
    {
        SCOPED_TRACE("the restore button then restores");
        ClickButtonUntil(kRestore, Normal);
        AwaitComposed(Normal);
        EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_nWidth), 760);
        skintest::ExpectPictureOfState(hwnd());
    }
    {
        SCOPED_TRACE("minimised by its button, maximised from the window menu");
        ClickButtonUntil(kMinimize, Iconic);
        PostMessageA(hwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        AwaitComposed(Maximised);
        EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_bMinimize), 0);
        EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_nWidth), workWidth);
        skintest::ExpectPictureOfState(hwnd());
    }
    PostMessageA(hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    AwaitComposed(Normal);
}

TEST_F(MainWindowInput, WidensFromItsRightEdgeBesideTheBrowserBox) {
    ModalLoopWatch loops;
    ASSERT_TRUE(loops.installed());
    ASSERT_TRUE(Normal());
    SetForegroundWindow(hwnd());
    const RECT before = WindowRect();
    // On the frame's 3-pixel right edge, level with the middle of the browser box.
    const RECT box = lumora::MainBrowserBox()->Place();
    const POINT edge{before.right - 2, before.top + (box.top + box.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(edge), hwnd()) << "a child of the window lies under its right edge";

    constexpr auto kSizeMove = ModalLoopWatch::SizeMove;
    const int entered = ModalLoopWatch::entered(kSizeMove), left = ModalLoopWatch::left(kSizeMove);
    Perform({
        {"pointer to the right edge", [edge] { testsupport::MovePointer(edge.x, edge.y); }, [] { return true; }},
        {"press: the size loop runs", [] { testsupport::SendButton(MOUSEEVENTF_LEFTDOWN); },
         [entered] { return ModalLoopWatch::entered(kSizeMove) > entered; }},
        {"move: the window widens", [edge] { testsupport::MovePointer(edge.x + 50, edge.y); },
         [before] { return WindowRect().right == before.right + 50; }},
        {"release: the loop ends", [] { testsupport::SendButton(MOUSEEVENTF_LEFTUP); },
         [left] { return ModalLoopWatch::left(kSizeMove) > left; }},
    });
    const RECT after = WindowRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right + 50);
    EXPECT_EQ(after.bottom, before.bottom);
    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(lumora::MainBrowserBox()->Place().right, client.right - 3) << "laid out again, edge left free";
    skintest::ExpectPictureOfState(hwnd());
}

// The frame's 3-pixel left edge beside the browser box and the picture box belongs to the frame:
// the pointer on its innermost column finds no child and shows the sizing cursor.
TEST_F(MainWindowInput, ItsLeftEdgeBesideTheBoxesIsTheFrames) {
    ASSERT_TRUE(Normal());
    SetForegroundWindow(hwnd());
    const RECT window = WindowRect();
    for (const RECT box : {lumora::MainBrowserBox()->Place(), lumora::MainPictureBox()->Place()}) {
        const POINT edge{window.left + 2, window.top + (box.top + box.bottom) / 2};
        SCOPED_TRACE(edge.y);
        EXPECT_EQ(box.left, 3);
        EXPECT_EQ(WindowFromPoint(edge), hwnd()) << "a child of the window lies under its left edge";
        const HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZEWE);
        Perform({{"pointer to the left edge: the sizing cursor", [edge] { testsupport::MovePointer(edge.x, edge.y); },
                  [sizing] {
                      CURSORINFO cursor{};
                      cursor.cbSize = sizeof cursor;
                      return GetCursorInfo(&cursor) && cursor.hCursor == sizing;
                  }}});
    }
}

BOOL CALLBACK NoteMonitor(HMONITOR each, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(each, &info)) reinterpret_cast<std::vector<MONITORINFO>*>(list)->push_back(info);
    return TRUE;
}

// The monitors, the primary first.
std::vector<MONITORINFO> Monitors() {
    std::vector<MONITORINFO> monitors;
    EnumDisplayMonitors(nullptr, nullptr, NoteMonitor, reinterpret_cast<LPARAM>(&monitors));
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const MONITORINFO& m) { return (m.dwFlags & MONITORINFOF_PRIMARY) != 0; });
    return monitors;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// On a primary monitor and a larger one beside it (tests/fixtures/two-monitors runs this case
// there), the window maximised by its button fills exactly the work area of the monitor that it
// was dragged onto by its banner, and is restored where it was.
TEST_F(MainWindowInput, MaximisesOverTheWorkAreaOfTheMonitorItWasDraggedOnto) {
    if (!std::getenv("LUMORA_TWO_MONITORS")) GTEST_SKIP() << "runs on the monitors of tests/fixtures/two-monitors";
    const std::vector<MONITORINFO> monitors = Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    ASSERT_GT(Width(monitors[1].rcMonitor), Width(monitors[0].rcMonitor));
    ASSERT_GT(Height(monitors[1].rcMonitor), Height(monitors[0].rcMonitor));
    ModalLoopWatch loops;
    ASSERT_TRUE(loops.installed());
    ASSERT_TRUE(Normal());
    SetForegroundWindow(hwnd());

    for (const MONITORINFO& monitor : {monitors[1], monitors[0], monitors[1]}) {
        const bool primary = (monitor.dwFlags & MONITORINFOF_PRIMARY) != 0;
        SCOPED_TRACE(primary ? "on the primary monitor" : "on the larger monitor");
        const RECT before = WindowRect();
        const POINT grip{before.left + 300, before.top + 10};  // the banner, clear of its buttons
        const POINT target{monitor.rcMonitor.left + 100, monitor.rcMonitor.top + 80};
        const POINT drop{grip.x + target.x - before.left, grip.y + target.y - before.top};
        constexpr auto kSizeMove = ModalLoopWatch::SizeMove;
        const int entered = ModalLoopWatch::entered(kSizeMove), left = ModalLoopWatch::left(kSizeMove);
        Perform({
            {"pointer to the banner", [grip] { testsupport::MovePointer(grip.x, grip.y); }, [] { return true; }},
            {"press: the move loop runs", [] { testsupport::SendButton(MOUSEEVENTF_LEFTDOWN); },
             [entered] { return ModalLoopWatch::entered(kSizeMove) > entered; }},
            {"drag: the window follows onto the monitor", [drop] { testsupport::MovePointer(drop.x, drop.y); },
             [target] { return WindowRect().left == target.x && WindowRect().top == target.y; }},
            {"release: the loop ends", [] { testsupport::SendButton(MOUSEEVENTF_LEFTUP); },
             [left] { return ModalLoopWatch::left(kSizeMove) > left; }},
        });
        const RECT normal = WindowRect();
        ASSERT_EQ(normal.left, target.x);

        ClickButtonUntil(kMaximize, Maximised);
        AwaitComposed(Maximised);
        const RECT maximised = WindowRect();
        EXPECT_TRUE(EqualRect(&maximised, &monitor.rcWork))
            << maximised.left << "," << maximised.top << " " << Width(maximised) << "x" << Height(maximised);
        skintest::ExpectPictureOfState(hwnd());

        ClickButtonUntil(kRestore, Normal);
        AwaitComposed(Normal);
        const RECT restored = WindowRect();
        EXPECT_TRUE(EqualRect(&restored, &normal));
    }
}

}  // namespace
