// The real Lumora影视.exe at the display's scale (run at 96, and at 144 and 192 DPI in the
// prefixes of tests/fixtures/dpi-prefix): its window is per-monitor aware and comes up at the
// design size times the scale, its channels, caption buttons, status text, picture box and
// browser box where the scale puts them (read as a screen reader reads them, and from the
// window's children), and its labels written in letters of the scaled height.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/com_ref.h"
#include "platform/dpi_scale.h"
#include "tests/support/accessible_reads.h"
#include "tests/support/dpi_awareness.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/support/wait_until.h"
#include "tests/unit/skin_pixels.h"

using namespace testsupport;
using platform::ComRef;
using platform::DpiScale;

namespace {

constexpr DWORD kWindowDeadlineMs = 15000;
constexpr DWORD kActionDeadlineMs = 10000;
const wchar_t kMainExe[] = L"Lumora影视.exe";
const char kHomePage[] = "/ttv/ty.htm";
// Accessible ids: the twelve channels, the caption buttons left to right, the status text.
constexpr LONG kHelpId = 13, kCloseId = 17, kStatusId = 18;

RECT Place(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

RECT Offset(RECT r, POINT by) {
    OffsetRect(&r, by.x, by.y);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// The DPI a window is shown at, as the system tells another process.
UINT DpiOf(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    const auto get = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get ? get(window) : 0;
}

// The rows in which pixels near white (the labels' letters; no ground under them comes near it)
// lie in `box` of the screen.
int InkRows(RECT box) {
    auto picture = std::make_unique<skintest::PixelCanvas>(box.right - box.left, box.bottom - box.top, RGB(0, 0, 0));
    const HDC screen = GetDC(nullptr);
    BitBlt(picture->dc(), 0, 0, picture->width(), picture->height(), screen, box.left, box.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    int first = -1, last = -1;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (skintest::ColourDistance(picture->At(x, y), RGB(255, 255, 255)) <= 63) {
                if (first < 0) first = y;
                last = y;
            }
    return first < 0 ? 0 : last - first + 1;
}

class MainProgramDpi : public testing::Test {
protected:
    MainProgramDpi() : folder(L"main_program_dpi") {}
    void SetUp() override {
        ASSERT_TRUE(BecomePerMonitorAware());  // this process reads places in device pixels
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        PortalReset();
        PortalPutFile("/update.txt", "Lumora|3.18|" + PortalUrl() + "/update.zip");
        folder.AddBuiltProgram(kMainExe, kMainExe);
        folder.AddStandIn(L"Pirvex.exe");
        program = std::make_unique<RunningProgram>(folder.File(kMainExe));
        window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
        ASSERT_TRUE(window) << "the window did not come up in time";
        ASSERT_TRUE(WaitUntil(kActionDeadlineMs, [&] {
            const auto paths = PortalRequestedPaths();
            return std::find(paths.begin(), paths.end(), kHomePage) != paths.end();
        }));
        const POINT away{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
        MovePointer(away.x, away.y);  // no item drawn hovered
        IAccessible* found = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&found)),
                  S_OK);
        object = ComRef<IAccessible>(found);
    }
    void TearDown() override {
        object.reset();
        program.reset();
        PortalReset();
        CoUninitialize();
    }

    POINT Corner() const {
        RECT at{};
        GetWindowRect(window, &at);
        return POINT{at.left, at.top};
    }

    ProgramFolder folder;
    std::unique_ptr<RunningProgram> program;
    HWND window = nullptr;
    ComRef<IAccessible> object;
};

TEST_F(MainProgramDpi, ComesUpAwareAtTheDesignSizeTimesTheScale) {
    const DpiScale s(ExpectedDisplayDpi());
    EXPECT_EQ(DpiOf(window), static_cast<UINT>(s.dpi()));
    RECT at{};
    GetWindowRect(window, &at);
    EXPECT_EQ(at.right - at.left, s(760));
    EXPECT_EQ(at.bottom - at.top, s(550));
}

TEST_F(MainProgramDpi, ReadersFindTheChannelsButtonsAndStatusWhereTheScalePutsThem) {
    const DpiScale s(ExpectedDisplayDpi());
    const POINT corner = Corner();
    const int W = s(760), H = s(550);
    for (LONG k = 1; k <= 12; ++k) {
        const RECT expected = Offset(Place(s(5 + 62 * (k - 1)), s(27), s(60), s(52)), corner);
        const RECT read = Location(*object, k);
        EXPECT_TRUE(SameRect(read, expected)) << "channel " << k << ": " << Show(read);
    }
    for (LONG id = kHelpId; id <= kCloseId; ++id) {
        const int slotsFromClose = kCloseId - id;
        const int left = W - s(45) - slotsFromClose * s(27);
        const RECT expected = Offset(Place(left, s(1), s(slotsFromClose == 0 ? 40 : 27), s(19)), corner);
        const RECT read = Location(*object, id);
        EXPECT_TRUE(SameRect(read, expected)) << "button " << id << ": " << Show(read);
    }
    const RECT status = Offset(Place(s(5), H - s(26) - s(3), W - s(20), s(26)), corner);
    EXPECT_TRUE(SameRect(Location(*object, kStatusId), status)) << Show(Location(*object, kStatusId));
}

TEST_F(MainProgramDpi, ThePictureBoxAndTheBrowserBoxFollowTheScale) {
    const DpiScale s(ExpectedDisplayDpi());
    const POINT corner = Corner();
    RECT picture{}, browser{};
    GetWindowRect(FindWindowExW(window, nullptr, L"LumoraPictureBox", nullptr), &picture);
    GetWindowRect(FindWindowExW(window, nullptr, L"AtlAxWin", nullptr), &browser);
    EXPECT_TRUE(SameRect(picture, Offset(Place(s(3), s(81), s(190), s(55)), corner))) << Show(picture);
    const int W = s(760), H = s(550);
    EXPECT_TRUE(SameRect(browser, Offset(RECT{s(3), s(81), W - s(3), H - s(29)}, corner))) << Show(browser);
}

// The selected start channel's label: letters of the scaled 12-px face, not the design one.
TEST_F(MainProgramDpi, TheLabelsAreWrittenInLettersOfTheScaledHeight) {
    const DpiScale s(ExpectedDisplayDpi());
    const POINT corner = Corner();
    const int left = s(5 + 62 * 11);
    const RECT line = Offset(Place(left, s(27) + s(52) - s(16), s(60), s(16)), corner);
    const int rows = InkRows(line);
    EXPECT_GE(rows, s(12) * 3 / 4) << "letters " << rows << " rows high";
    EXPECT_LE(rows, s(16));
}

}  // namespace
