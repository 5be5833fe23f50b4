// The real Pirvex.exe at the display's scale (run at 96, and at 144 and 192 DPI in the prefixes
// of tests/fixtures/dpi-prefix): its window comes up at the design size times the scale, its
// labels and bars where the scale puts them, and its labels in letters of the scaled height.
// The portal refuses the manifest, so the window stays as it came up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/dpi_scale.h"
#include "tests/support/dpi_awareness.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/unit/skin_pixels.h"

using namespace testsupport;
using platform::DpiScale;

namespace {

constexpr DWORD kWindowDeadlineMs = 15000;
const wchar_t kUpdaterExe[] = L"Pirvex.exe";

RECT Place(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// The child window at this design place in the client area, looked for at the scale.
HWND ChildAt(HWND window, const DpiScale& s, int x, int y) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == s(x) && r.top == s(y)) return child;
    }
    return nullptr;
}

RECT ClientPlace(HWND window, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The rows of `child` on the screen that hold dark pixels: its text's letters on the face colour.
int InkRows(HWND child) {
    RECT at{};
    GetWindowRect(child, &at);
    skintest::PixelCanvas picture(at.right - at.left, at.bottom - at.top, RGB(255, 255, 255));
    const HDC screen = GetDC(nullptr);
    BitBlt(picture.dc(), 0, 0, picture.width(), picture.height(), screen, at.left, at.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    int first = -1, last = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (skintest::ColourDistance(picture.At(x, y), RGB(0, 0, 0)) <= 96) {
                if (first < 0) first = y;
                last = y;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST(UpdaterDpi, TheWindowItsControlsAndItsLettersFollowTheScale) {
    ASSERT_TRUE(BecomePerMonitorAware());
    const DpiScale s(ExpectedDisplayDpi());
    PortalReset();
    PortalKnobs(R"({"refuse":true})");
    ProgramFolder folder(L"updater_dpi");
    folder.AddBuiltProgram(kUpdaterExe, kUpdaterExe);
    RunningProgram program(folder.File(kUpdaterExe));
    const HWND window = program.WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
    ASSERT_TRUE(window) << "the updater window did not come up";
    MovePointer(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT at{};
    GetWindowRect(window, &at);
    EXPECT_EQ(at.right - at.left, s(380));
    EXPECT_EQ(at.bottom - at.top, s(153));
    const struct {
        const char* what;
        int x, y, width, height;
    } controls[] = {
        {"speed label", 24, 8, 120, 16}, {"percent label", 276, 8, 32, 16}, {"percent sign", 312, 8, 24, 16},
        {"download bar", 24, 24, 336, 24}, {"extraction label", 24, 64, 64, 16}, {"extraction bar", 24, 80, 336, 16},
    };
    for (const auto& c : controls) {
        const HWND child = ChildAt(window, s, c.x, c.y);
        ASSERT_TRUE(child) << "no " << c.what << " at the scaled place";
        const RECT place = ClientPlace(window, child);
        const RECT expected = Place(s(c.x), s(c.y), s(c.width), s(c.height));
        EXPECT_TRUE(EqualRect(&place, &expected))
            << c.what;
    }
    // "下载速度" in the GUI font (11 px at 96 DPI), made for the scale.
    const int rows = InkRows(ChildAt(window, s, 24, 8));
    EXPECT_GE(rows, s(11) * 3 / 4) << "letters " << rows << " rows high";
    EXPECT_LE(rows, s(16));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(kWindowDeadlineMs));
    PortalReset();
}

}  // namespace
