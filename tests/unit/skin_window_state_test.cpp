// A shown frame minimised by its own button and brought back by the system commands the taskbar
// and the window menu send, with the system's window-state handling behind it: the caption
// buttons and the frame picture follow the state the window comes back in.
// Its own program: a window as big as the screen makes Wine's X11 driver fail (BadWindow) once
// another window of the process has been destroyed, so the maximised frame must come first.
#include <windows.h>

#include <gtest/gtest.h>

#include "skin/engine.h"
#include "tests/unit/skin_frame_fixture.h"
#include "tests/unit/skin_state_picture.h"

using namespace skin;

namespace {

constexpr int kRestore = 3, kMinimize = 4;  // item positions

class WindowStateTest : public skintest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        skintest::LetSystemCommandsRun(true);
    }

    // A press and release on the item's middle, as the pointer brings them.
    static void Click(HWND frame, int position) {
        const RECT& r = Item(frame, position).rect;
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(frame, WM_LBUTTONUP, 0, at);
    }

    static bool Await(bool (*state)(HWND), HWND frame) {
        return skintest::PumpUntil([&] { return state(frame); }, 20000);
    }
    static bool Maximised(HWND frame) { return IsZoomed(frame) && !IsIconic(frame); }
    static bool Iconic(HWND frame) { return IsIconic(frame) != 0; }
    static bool Normal(HWND frame) { return !IsZoomed(frame) && !IsIconic(frame); }
};

TEST_F(WindowStateTest, TheButtonsAndThePictureFollowTheStateTheWindowComesBackIn) {
    HWND frame = Frame(skintest::FrameSetup().At(100, 100).Shown());
    SetForegroundWindow(frame);
    ASSERT_TRUE(Settle(frame));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &monitor));
    const LONG workWidth = monitor.rcWork.right - monitor.rcWork.left;
    ASSERT_GT(workWidth, 800);  // the maximised picture must differ from the normal one

    {
        SCOPED_TRACE("maximised, minimised by the button, restored from the taskbar");
        PostMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(Await(Maximised, frame));
        Click(frame, kMinimize);
        ASSERT_TRUE(Await(Iconic, frame));
        PostMessageA(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(Await(Maximised, frame));
        ASSERT_TRUE(Settle(frame));
        EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), workWidth);
        skintest::ExpectPictureOfState(frame);
    }
    {
        SCOPED_TRACE("the restore button then restores");
        Click(frame, kRestore);
        ASSERT_TRUE(Await(Normal, frame));
        ASSERT_TRUE(Settle(frame));
        EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), 800);
        skintest::ExpectPictureOfState(frame);
    }
    {
        SCOPED_TRACE("minimised by the button, maximised from the window menu");
        Click(frame, kMinimize);
        ASSERT_TRUE(Await(Iconic, frame));
        PostMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(Await(Maximised, frame));
        ASSERT_TRUE(Settle(frame));
        EXPECT_EQ(GetWindowValue(frame, Velkin_bMinimize), 0);
        EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), workWidth);
        skintest::ExpectPictureOfState(frame);
    }
    {
        SCOPED_TRACE("minimised, restored by another program's ShowWindow");
        Click(frame, kMinimize);
        ASSERT_TRUE(Await(Iconic, frame));
        ShowWindowAsync(frame, SW_RESTORE);
        ASSERT_TRUE(Await(Maximised, frame));
        ASSERT_TRUE(Settle(frame));
        EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), workWidth);
        skintest::ExpectPictureOfState(frame);
    }
}

}  // namespace
