// A running engine with attached test frames, shared by the frame, pointer and attach tests:
// the frames are destroyed and the engine stopped after each test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/support/test_frame.h"

namespace skintest {

// Posted to a frame to learn when everything posted before it has been handled: the frame
// procedure passes it on to the recording procedure.
inline constexpr UINT kMarkerMessage = WM_APP + 0x51;

class FrameFixture : public testing::Test {
protected:
    void SetUp() override {
        skin::StartSkinEngine(skin::StartPhase::Objects);
        skin::StartSkinEngine(skin::StartPhase::Resources);
        ASSERT_NE(skin::Engine(), nullptr);
        LetSystemCommandsRun(false);
        ClearReceived();
    }
    void TearDown() override {
        LetSystemCommandsRun(false);
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
        skin::StopSkinEngine();
    }

    // An attached frame; what its making sent to the recording procedure is forgotten.
    HWND Frame(FrameSetup setup = {}) {
        HWND frame = CreateTestFrame(setup);
        EXPECT_NE(frame, nullptr);
        ClearReceived();
        return Keep(frame);
    }
    HWND Keep(HWND window) {
        windows_.push_back(window);
        return window;
    }

    // Zoomed as the system leaves a maximised window (WS_MAXIMIZE), with the buttons that
    // SC_MAXIMIZE gives, but at its own size: a window as big as the screen makes Wine's X11
    // driver fail (BadWindow) once any other window of the process has been destroyed.
    static void Zoom(HWND frame) {
        SetWindowLongA(frame, GWL_STYLE, GetWindowLongA(frame, GWL_STYLE) | WS_MAXIMIZE);
        SendMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);  // the previous procedure does nothing
        ASSERT_TRUE(IsZoomed(frame));
        ClearReceived();
    }

    static skin::WindowRecord& Record(HWND frame) { return *skin::LookupWindowRecord(frame); }
    static skin::SkinItem& Item(HWND frame, int position) { return *Record(frame).item(position); }

    // How often `message` (with this wParam) reached the recording procedure for `frame`.
    static int Count(HWND frame, UINT message, WPARAM wParam) {
        int count = 0;
        for (const Received& r : ReceivedMessages())
            if (r.window == frame && r.message == message && r.wParam == wParam) ++count;
        return count;
    }

    // Everything posted to the frame so far has been handled when this returns true.
    static bool Settle(HWND frame) {
        const int before = CountReceived(frame, kMarkerMessage);
        PostMessageA(frame, kMarkerMessage, 0, 0);
        return PumpUntil([&] { return CountReceived(frame, kMarkerMessage) > before; });
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace skintest
