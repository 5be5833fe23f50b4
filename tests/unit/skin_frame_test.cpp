// The frame window procedure on real attached windows: its own hit-testing, sizing cursors and
// sizing commands, the non-client answers, the border timer, the maximised rectangle, the
// system commands and what it hands back when a frame is destroyed. The recording procedure
// under the frame tells which messages went on.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "skin/engine.h"
#include "skin/frame/frame_proc.h"
#include "skin/frame/maximised_place.h"
#include "skin/paint/frame_surfaces.h"
#include "tests/unit/skin_frame_fixture.h"

using namespace skin;
using skintest::FrameSetup;
using skintest::kPreviousHitCode;

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

LRESULT HitTest(HWND frame, int x, int y) { return SendMessageA(frame, WM_NCHITTEST, 0, At(x, y)); }

HCURSOR SystemCursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

class FrameProcTest : public skintest::FrameFixture {
protected:
    // The resizable 800 x 600 frame at screen (100, 100).
    HWND PlacedFrame() { return Frame(FrameSetup().At(100, 100)); }

};

struct HitCase {
    int x, y;
    LRESULT expected;  // kPreviousHitCode: the previous procedure answers
};

// Window rectangle (100, 100, 900, 700): corners 10 deep, edges 3 deep, bounds inclusive.
const HitCase kHitCases[] = {
    {105, 105, HTTOPLEFT},      {100, 100, HTTOPLEFT},      {110, 110, HTTOPLEFT},
    {111, 105, kPreviousHitCode},  // past the corner, not on the top edge
    {103, 400, HTLEFT},         {100, 400, HTLEFT},         {104, 400, kPreviousHitCode},
    {899, 699, HTBOTTOMRIGHT},  {890, 690, HTBOTTOMRIGHT},  {897, 400, HTRIGHT},
    {896, 400, kPreviousHitCode},
    {899, 100, HTTOPRIGHT},     {895, 110, HTTOPRIGHT},
    // Caption buttons come first wherever they are drawn: close (855..894, 101..119) over the
    // corner, minimise (801..827) over the top edge; above their first row the edge is back.
    {890, 110, kPreviousHitCode}, {894, 101, kPreviousHitCode}, {810, 101, kPreviousHitCode},
    {810, 100, HTTOP},          {889, 105, kPreviousHitCode},
    {110, 690, HTBOTTOMLEFT},   {100, 699, HTBOTTOMLEFT},   {105, 689, kPreviousHitCode},
    {400, 103, HTTOP},          {400, 100, HTTOP},          {400, 104, kPreviousHitCode},
    {400, 697, HTBOTTOM},       {400, 699, HTBOTTOM},       {400, 696, kPreviousHitCode},
    {500, 400, kPreviousHitCode},
    // The size grip's pixels outside the corner zone follow the edge tests.
    {888, 688, kPreviousHitCode}, {897, 688, HTRIGHT},
};

TEST_F(FrameProcTest, HitTestingFindsCornersAndEdgesOfAResizableFrame) {
    HWND frame = PlacedFrame();
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        skintest::ClearReceived();
        EXPECT_EQ(HitTest(frame, c.x, c.y), c.expected);
        // An edge is the frame's own answer; everything else is the previous procedure's.
        EXPECT_EQ(skintest::CountReceived(frame, WM_NCHITTEST), c.expected == kPreviousHitCode ? 1 : 0);
    }
}

TEST_F(FrameProcTest, HitTestingTakesCoordinatesAsSignedHalves) {
    HWND frame = Frame(FrameSetup().At(-500, -300).Sized(400, 300));
    EXPECT_EQ(HitTest(frame, -498, -150), HTLEFT);
    EXPECT_EQ(HitTest(frame, -495, -295), HTTOPLEFT);
    EXPECT_EQ(HitTest(frame, -300, -298), HTTOP);
    EXPECT_EQ(HitTest(frame, -300, -150), kPreviousHitCode);
}

TEST_F(FrameProcTest, AFrameThatIsNotResizableAnswersAsItsPreviousProcedure) {
    HWND frame = Frame(FrameSetup().At(100, 100).NotResizable());
    ASSERT_EQ(GetWindowValue(frame, Velkin_bSizeBox), 0);
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        skintest::ClearReceived();
        EXPECT_EQ(HitTest(frame, c.x, c.y), kPreviousHitCode);
        ASSERT_EQ(skintest::ReceivedMessages().size(), 1u);
        EXPECT_EQ(skintest::ReceivedMessages()[0].message, static_cast<UINT>(WM_NCHITTEST));
        EXPECT_EQ(skintest::ReceivedMessages()[0].lParam, At(c.x, c.y));
    }
    // Resizing is switched on later through the skin object: the edges answer from then on.
    ASSERT_TRUE(SkinObject()->EnableResize(frame));
    EXPECT_EQ(HitTest(frame, 103, 400), HTLEFT);
}

struct CursorCase {
    WORD hit;
    LPCSTR cursor;
};

TEST_F(FrameProcTest, EachEdgeGetsItsSizingCursorAndEverythingElseTheArrow) {
    HWND frame = PlacedFrame();
    const CursorCase cases[] = {
        {HTTOP, IDC_SIZENS},         {HTBOTTOM, IDC_SIZENS},         {HTLEFT, IDC_SIZEWE},
        {HTRIGHT, IDC_SIZEWE},       {HTTOPLEFT, IDC_SIZENWSE},      {HTBOTTOMRIGHT, IDC_SIZENWSE},
        {HTTOPRIGHT, IDC_SIZENESW},  {HTBOTTOMLEFT, IDC_SIZENESW},   {HTCLIENT, IDC_ARROW},
        {HTCAPTION, IDC_ARROW},      {HTSYSMENU, IDC_ARROW},         {HTMENU, IDC_ARROW},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit code " << c.hit);
        SetCursor(SystemCursor(IDC_WAIT));
        skintest::ClearReceived();
        EXPECT_EQ(SendMessageA(frame, WM_SETCURSOR, reinterpret_cast<WPARAM>(frame),
                               MAKELPARAM(c.hit, WM_MOUSEMOVE)),
                  1);
        EXPECT_EQ(GetCursor(), SystemCursor(c.cursor));
        EXPECT_EQ(skintest::CountReceived(frame, WM_SETCURSOR), 0);
    }
}

TEST_F(FrameProcTest, TheCursorOverAChildIsLeftToThePreviousProcedure) {
    HWND frame = PlacedFrame();
    HWND child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 100, 50, 50, frame,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    SendMessageA(frame, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
    EXPECT_EQ(skintest::CountReceived(frame, WM_SETCURSOR), 1);
}

TEST_F(FrameProcTest, APressOnAnEdgeStartsSizingFromThatEdge) {
    HWND frame = PlacedFrame();
    const struct {
        WPARAM hit, edge;
    } cases[] = {
        {HTLEFT, WMSZ_LEFT},         {HTRIGHT, WMSZ_RIGHT},           {HTTOP, WMSZ_TOP},
        {HTTOPLEFT, WMSZ_TOPLEFT},   {HTTOPRIGHT, WMSZ_TOPRIGHT},     {HTBOTTOM, WMSZ_BOTTOM},
        {HTBOTTOMLEFT, WMSZ_BOTTOMLEFT}, {HTBOTTOMRIGHT, WMSZ_BOTTOMRIGHT},
    };
    const LPARAM point = At(103, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit code " << c.hit);
        skintest::ClearReceived();
        SendMessageA(frame, WM_NCLBUTTONDOWN, c.hit, point);
        // The sizing command alone: the press does not go on, or the default procedure would
        // size a second time after the button is up.
        const auto& received = skintest::ReceivedMessages();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_SYSCOMMAND));
        EXPECT_EQ(received[0].wParam, SC_SIZE | c.edge);
        EXPECT_EQ(received[0].lParam, point);
    }
    for (WPARAM other : {WPARAM(HTCAPTION), WPARAM(HTCLIENT), WPARAM(HTSYSMENU), WPARAM(HTBORDER)}) {
        skintest::ClearReceived();
        SendMessageA(frame, WM_NCLBUTTONDOWN, other, point);
        EXPECT_EQ(skintest::CountReceived(frame, WM_SYSCOMMAND), 0) << other;
        EXPECT_EQ(skintest::CountReceived(frame, WM_NCLBUTTONDOWN), 1) << other;
    }
}

// Maximised, the frame is sized by no edge: its edges and corners go to the previous procedure,
// and the close button reaches up to the top edge and over to the right one, so the screen's
// top-right pixel is Close.
TEST_F(FrameProcTest, AMaximisedFrameHasNoSizingZonesAndItsTopRightPixelIsClose) {
    HWND frame = PlacedFrame();
    Zoom(frame);
    RECT bounds{};
    GetWindowRect(frame, &bounds);
    const int middleY = (bounds.top + bounds.bottom) / 2;
    EXPECT_EQ(HitTest(frame, bounds.left + 2, middleY), kPreviousHitCode);
    EXPECT_EQ(HitTest(frame, bounds.right - 1, bounds.bottom - 1), kPreviousHitCode);
    EXPECT_EQ(HitTest(frame, bounds.right - 1, bounds.top), kPreviousHitCode);
    const int width = bounds.right - bounds.left;
    const WindowRecord* record = LookupWindowRecord(frame);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->item(1)->kind, CloseButton);
    SendMessageA(frame, WM_MOUSEMOVE, 0, At(width - 1, 0));
    EXPECT_EQ(record->hoverItem, 1) << "the top-right pixel is not Close";
    SendMessageA(frame, WM_MOUSEMOVE, 0, At(record->item(4)->rect.left + 3, 0));
    EXPECT_EQ(record->hoverItem, 4) << "the top row over minimise is not minimise";
    SendMessageA(frame, WM_MOUSEMOVE, 0, At(width / 2, 0));
    EXPECT_EQ(record->hoverItem, -1);

    // The frame leaves the cursor to the previous procedure, whose own choice for a maximised
    // window it is (Windows shows the arrow there; Wine's default procedure a sizing cursor).
    const LPARAM overLeftEdge = MAKELPARAM(HTLEFT, WM_MOUSEMOVE);
    SetCursor(SystemCursor(IDC_WAIT));
    DefWindowProcA(frame, WM_SETCURSOR, reinterpret_cast<WPARAM>(frame), overLeftEdge);
    const HCURSOR previousChoice = GetCursor();
    SetCursor(SystemCursor(IDC_WAIT));
    skintest::ClearReceived();
    SendMessageA(frame, WM_SETCURSOR, reinterpret_cast<WPARAM>(frame), overLeftEdge);
    EXPECT_EQ(skintest::CountReceived(frame, WM_SETCURSOR), 1);
    EXPECT_EQ(GetCursor(), previousChoice);

    skintest::ClearReceived();
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTLEFT, At(bounds.left + 2, middleY));
    EXPECT_EQ(skintest::CountReceived(frame, WM_SYSCOMMAND), 0);
    EXPECT_EQ(Count(frame, WM_NCLBUTTONDOWN, HTLEFT), 1);
}

TEST_F(FrameProcTest, NcCalcSizeKeepsTheWholeWindowAsClientArea) {
    HWND frame = PlacedFrame();
    // A system border in the style: the previous procedure would take a pixel off every side.
    SetWindowLongA(frame, GWL_STYLE, GetWindowLongA(frame, GWL_STYLE) | WS_BORDER);
    const RECT proposed{100, 100, 900, 700};

    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = proposed;
    EXPECT_EQ(SendMessageA(frame, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), 1);
    EXPECT_TRUE(EqualRect(&params.rgrc[0], &proposed));
    EXPECT_EQ(skintest::CountReceived(frame, WM_NCCALCSIZE), 0);

    RECT byPrevious = proposed;
    const LRESULT previousResult =
        DefWindowProcA(frame, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&byPrevious));
    ASSERT_FALSE(EqualRect(&byPrevious, &proposed));  // the border would show
    RECT rect = proposed;
    EXPECT_EQ(SendMessageA(frame, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect)), previousResult);
    EXPECT_TRUE(EqualRect(&rect, &byPrevious));
    EXPECT_EQ(skintest::CountReceived(frame, WM_NCCALCSIZE), 1);
}

TEST_F(FrameProcTest, NonClientPaintingIsTheFramesOwn) {
    HWND frame = PlacedFrame();
    EXPECT_EQ(SendMessageW(frame, WM_NCPAINT, 1, 0), 0);
    EXPECT_EQ(SendMessageW(frame, WM_NCCREATE, 0, 0), 1);
    EXPECT_EQ(skintest::CountReceived(frame, WM_NCPAINT), 0);
    EXPECT_EQ(skintest::CountReceived(frame, WM_NCCREATE), 0);
    SendMessageW(frame, 0x00AE, 0, 0);  // the visual-style caption request goes on
    EXPECT_EQ(skintest::CountReceived(frame, 0x00AE), 1);
}

TEST_F(FrameProcTest, WmSizeWhileIconicNeitherRecomposesNorMovesThePage) {
    HWND frame = PlacedFrame();
    HWND page = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(page, nullptr);
    SetWindowValue(frame, Velkin_hWndChild, reinterpret_cast<intptr_t>(page));
    auto pagePlace = [&] {
        RECT r{};
        GetWindowRect(page, &r);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };

    // Minimised by the program itself, without a system command: a size message that comes
    // while the frame is iconic changes nothing.
    ShowWindow(frame, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(frame));
    skintest::ClearReceived();
    SendMessageA(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(700, 500));
    EXPECT_EQ(Count(frame, WM_SIZE, SIZE_RESTORED), 1);
    EXPECT_EQ(GetWindowValue(frame, Velkin_bMinimize), 1);
    EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), 800);
    EXPECT_EQ(GetWindowValue(frame, Velkin_nHeight), 600);
    const RECT untouched{0, 0, 10, 10};
    RECT place = pagePlace();
    EXPECT_TRUE(EqualRect(&place, &untouched));

    // Restored the same way: composition resumes with no flag cleared by a system command.
    ShowWindow(frame, SW_SHOWNOACTIVATE);
    ASSERT_FALSE(IsIconic(frame));
    SetWindowPos(frame, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowValue(frame, Velkin_bMinimize), 0);
    EXPECT_EQ(GetWindowValue(frame, Velkin_nWidth), 700);
    EXPECT_EQ(GetWindowValue(frame, Velkin_nHeight), 500);
    const RECT laidOut{3, 81, 697, 471};  // 694 x 390: banner 80, status 26, 3-pixel borders
    place = pagePlace();
    EXPECT_TRUE(EqualRect(&place, &laidOut));
}

// Dispatches like PumpUntil, calling `seen` with each message before it is dispatched and
// `dispatched` after.
bool PumpWatching(const std::function<bool()>& done, const std::function<void(const MSG&)>& seen,
                  const std::function<void(const MSG&)>& dispatched, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            seen(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            dispatched(msg);
        }
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

TEST_F(FrameProcTest, TwoActivationChangesGiveOneDeferredBorderRepaint) {
    HWND frame = PlacedFrame();
    ShowWindow(frame, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(Settle(frame));
    KillTimer(frame, BorderTimerId);
    const HDC cache = GetFrameSurfaces(frame).cache;
    ASSERT_NE(cache, nullptr);
    const HDC screen = GetDC(frame);
    const COLORREF scribble = RGB(255, 0, 255);
    const int x = 1, y = 300;  // on the left side border

    // The second change comes 60 ms after the first. Nothing is dispatched in between, so the
    // first one's tick cannot slip in; only a restarted interval keeps the tick 100 ms away.
    SendMessageA(frame, WM_ACTIVATE, WA_INACTIVE, 0);
    Sleep(60);
    SendMessageA(frame, WM_NCACTIVATE, FALSE, 0);
    const DWORD secondChange = GetTickCount();
    SetPixel(screen, x, y, scribble);
    ASSERT_EQ(GetPixel(screen, x, y), scribble);

    // A timer of the test's own, long after the border timer: its tick reaches the previous
    // procedure and ends the watch. A border timer left running would tick again by then, if
    // the thread got the time; that it is gone is checked below without waiting.
    const UINT_PTR kWatchTimer = 77;
    SetTimer(frame, kWatchTimer, 450, nullptr);
    int ticks = 0;
    COLORREF beforeTick = 0, afterTick = 0;
    DWORD tickTime = 0;
    auto isBorderTick = [&](const MSG& m) {
        return m.message == WM_TIMER && m.hwnd == frame && m.wParam == BorderTimerId;
    };
    EXPECT_TRUE(PumpWatching([&] { return Count(frame, WM_TIMER, kWatchTimer) > 0; },
                             [&](const MSG& m) {
                                 if (!isBorderTick(m) || ticks) return;
                                 tickTime = GetTickCount();
                                 beforeTick = GetPixel(screen, x, y);
                             },
                             [&](const MSG& m) {
                                 if (!isBorderTick(m)) return;
                                 if (!ticks++) afterTick = GetPixel(screen, x, y);
                             }));
    KillTimer(frame, kWatchTimer);
    ReleaseDC(frame, screen);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(KillTimer(frame, BorderTimerId)) << "the border timer outlived its tick";
    EXPECT_GE(tickTime - secondChange, 90u);
    EXPECT_EQ(beforeTick, scribble);
    EXPECT_EQ(afterTick, GetPixel(cache, x, y));  // the border came back from the cache
    EXPECT_EQ(Count(frame, WM_TIMER, BorderTimerId), 0);  // the frame's own timer stays its own
}

TEST_F(FrameProcTest, TimersOfOtherIdsReachThePreviousProcedure) {
    HWND frame = PlacedFrame();
    EXPECT_EQ(SendMessageA(frame, WM_TIMER, 1234, 0x55), 0);
    ASSERT_EQ(skintest::ReceivedMessages().size(), 1u);
    EXPECT_EQ(skintest::ReceivedMessages()[0].wParam, 1234u);
    EXPECT_EQ(skintest::ReceivedMessages()[0].lParam, 0x55);
    EXPECT_EQ(SendMessageA(frame, WM_TIMER, BorderTimerId, 0), 0);
    EXPECT_EQ(skintest::ReceivedMessages().size(), 1u);
}

// Reads, just before a window's WM_NCDESTROY reaches its procedure, what that procedure is and
// what the engine left on the window.
struct AtNcDestroy {
    HWND window = nullptr;
    bool seen = false;
    LONG_PTR procedure = 0;
    intptr_t index = -1, cacheDC = -1;
};
AtNcDestroy g_atNcDestroy;

LRESULT CALLBACK WatchNcDestroy(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_NCDESTROY && call->hwnd == g_atNcDestroy.window) {
        g_atNcDestroy.seen = true;
        g_atNcDestroy.procedure = GetWindowLongPtrW(call->hwnd, GWLP_WNDPROC);
        g_atNcDestroy.index = GetWindowValue(call->hwnd, Velkin_DUIIndex);
        g_atNcDestroy.cacheDC = GetWindowValue(call->hwnd, VelkinCacheDC);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FrameProcTest, DestroyingTheFirstOfTwoFramesRenumbersTheSecondAndRestoresTheProcedure) {
    HWND first = Frame();
    HWND second = Frame();
    ASSERT_EQ(GetWindowValue(first, Velkin_DUIIndex), 1);
    ASSERT_EQ(GetWindowValue(second, Velkin_DUIIndex), 2);
    ASSERT_EQ(GetWindowLongPtrW(first, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameWindowProc));
    ASSERT_NE(GetWindowValue(first, VelkinCacheDC), 0);
    const LONG_PTR previous = GetWindowValue(first, Skorvane_WndProc);
    ASSERT_NE(previous, 0);

    g_atNcDestroy = AtNcDestroy{first};
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchNcDestroy, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    DestroyWindow(first);
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(skintest::CountReceived(first, WM_DESTROY), 1);
    ASSERT_TRUE(g_atNcDestroy.seen);
    EXPECT_EQ(g_atNcDestroy.procedure, previous);
    EXPECT_EQ(g_atNcDestroy.index, 0);
    EXPECT_EQ(g_atNcDestroy.cacheDC, 0);  // the surfaces went with the window
    EXPECT_EQ(GetWindowValue(second, Velkin_DUIIndex), 1);
    ASSERT_EQ(Engine()->windowList.size(), 1);
    EXPECT_EQ(LookupWindowRecord(second)->hwnd, second);
    // The second frame still works: its edges answer from its own record and properties.
    EXPECT_EQ(HitTest(second, 2, 300), HTLEFT);
}

// What the system makes of a maximised size from WM_GETMINMAXINFO on a monitor other than the
// primary: a size at least the primary's grows by the difference between the two monitors.
SIZE AsTheSystemGrowsIt(SIZE given, SIZE monitor, SIZE primary) {
    if (given.cx < primary.cx || given.cy < primary.cy) return given;
    return SIZE{given.cx + monitor.cx - primary.cx, given.cy + monitor.cy - primary.cy};
}

TEST(MaximisedPlace, TheSizeGivenBecomesThePlaceOnEveryMonitor) {
    const SIZE primary{1920, 1080};
    const struct {
        const char* what;
        SIZE monitor, place;
        bool reachable;  // else the size may fall short, never overflow
    } kCases[] = {
        {"the primary, taskbar at the bottom", {1920, 1080}, {1920, 1040}, true},
        {"the primary, no taskbar", {1920, 1080}, {1920, 1080}, true},
        {"a larger monitor, no taskbar", {2560, 1440}, {2560, 1440}, true},
        {"a larger monitor, auto-hidden taskbar", {2560, 1440}, {2560, 1438}, false},
        {"a larger monitor, taskbar at the bottom", {2560, 1440}, {2560, 1400}, false},
        {"a smaller monitor, no taskbar", {1280, 1024}, {1280, 1024}, true},
        {"a smaller monitor, taskbar at the left", {1280, 1024}, {1218, 1024}, true},
        {"a narrower, taller monitor", {1080, 1920}, {1080, 1880}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const SIZE given = MaxSizeForPrimary(c.place, c.monitor, primary);
        const SIZE grown = AsTheSystemGrowsIt(given, c.monitor, primary);
        if (c.reachable) {
            EXPECT_EQ(grown.cx, c.place.cx);
            EXPECT_EQ(grown.cy, c.place.cy);
        } else {
            EXPECT_LE(grown.cx, c.place.cx);
            EXPECT_LE(grown.cy, c.place.cy);
        }
    }
}

TEST(MaximisedPlace, LeavesAStripOnEachEdgeOfAnAutoHiddenTaskbar) {
    const RECT work{1920, 0, 4480, 1440};
    const struct {
        unsigned edges;
        RECT place;
    } kCases[] = {
        {0, work},
        {kAutoHideBottom, {1920, 0, 4480, 1438}},
        {kAutoHideLeft, {1922, 0, 4480, 1440}},
        {kAutoHideTop | kAutoHideRight, {1920, 2, 4478, 1440}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.edges);
        const RECT place = PlaceLeavingAutoHideStrips(work, c.edges);
        EXPECT_TRUE(EqualRect(&place, &c.place));
    }
}

TEST_F(FrameProcTest, MinMaxInfoTakesTheMinimumSizeAndTheMonitorsWorkArea) {
    HWND frame = PlacedFrame();
    ASSERT_TRUE(SkinObject()->EnableResize(frame, 321, 234));
    MINMAXINFO info{};
    info.ptReserved = POINT{11, 12};
    info.ptMaxTrackSize = POINT{5000, 6000};
    info.ptMaxSize = info.ptMaxPosition = info.ptMinTrackSize = POINT{-7, -7};
    SendMessageA(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_EQ(info.ptMinTrackSize.x, 321);
    EXPECT_EQ(info.ptMinTrackSize.y, 234);
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMaxPosition.x, work.left - monitor.rcMonitor.left);
    EXPECT_EQ(info.ptMaxPosition.y, work.top - monitor.rcMonitor.top);
    EXPECT_EQ(info.ptReserved.x, 11);
    EXPECT_EQ(info.ptMaxTrackSize.x, 5000);
    EXPECT_EQ(info.ptMaxTrackSize.y, 6000);
    EXPECT_EQ(skintest::CountReceived(frame, WM_GETMINMAXINFO), 1);
    if (GetSystemMetrics(SM_CMONITORS) == 1) {
        RECT primary{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0);
        EXPECT_EQ(info.ptMaxSize.x, primary.right - primary.left);
        EXPECT_EQ(info.ptMaxSize.y, primary.bottom - primary.top);
    }
}

TEST_F(FrameProcTest, ControlColoursAreTheFaceBrush) {
    HWND frame = PlacedFrame();
    const auto face = reinterpret_cast<LRESULT>(Engine()->childPaintKit->faceBrush.get());
    ASSERT_NE(face, 0);
    for (UINT message : {WM_CTLCOLORMSGBOX, WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC}) {
        EXPECT_EQ(SendMessageA(frame, message, 0, 0), face) << message;
        EXPECT_EQ(skintest::CountReceived(frame, message), 0) << message;
    }
    SendMessageA(frame, WM_CTLCOLORLISTBOX, 0, 0);
    EXPECT_EQ(skintest::CountReceived(frame, WM_CTLCOLORLISTBOX), 1);
}

// What the previous procedure sees of the frame's state when a system command reaches it: the
// test puts itself between the frame procedure and the recording procedure.
struct CommandView {
    WPARAM command;
    intptr_t minimized, maximized;
    int32_t maximizeVisible, restoreVisible;
};
std::vector<CommandView> g_views;
WNDPROC g_recordingProc = nullptr;

LRESULT CALLBACK ViewingPrevious(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        WindowRecord* record = LookupWindowRecord(frame);
        g_views.push_back(CommandView{wParam, GetWindowValue(frame, Velkin_bMinimize),
                                      GetWindowValue(frame, Velkin_Maximize), record->item(2)->visible,
                                      record->item(3)->visible});
    }
    return CallWindowProcW(g_recordingProc, frame, message, wParam, lParam);
}

TEST_F(FrameProcTest, SystemCommandsSwitchTheButtonsBeforeThePreviousProcedureSeesThem) {
    HWND frame = PlacedFrame();
    g_recordingProc = reinterpret_cast<WNDPROC>(GetWindowValue(frame, Skorvane_WndProc));
    SetWindowValue(frame, Skorvane_WndProc, reinterpret_cast<intptr_t>(&ViewingPrevious));
    g_views.clear();
    const struct {
        WPARAM command;
        CommandView expected;
    } steps[] = {
        {SC_MAXIMIZE, {SC_MAXIMIZE, 0, 1, 0, 1}},
        {SC_MINIMIZE, {SC_MINIMIZE, 1, 1, 0, 1}},
        {SC_RESTORE, {SC_RESTORE, 0, 0, 1, 0}},
        {SC_MAXIMIZE | 2, {SC_MAXIMIZE | 2, 0, 0, 1, 0}},  // compared whole: not a maximise
        {SC_MINIMIZE, {SC_MINIMIZE, 1, 0, 1, 0}},
        {SC_CLOSE, {SC_CLOSE, 1, 0, 1, 0}},
        {SC_RESTORE, {SC_RESTORE, 0, 0, 1, 0}},
    };
    for (const auto& step : steps) {
        SendMessageA(frame, WM_SYSCOMMAND, step.command, 0);
        ASSERT_FALSE(g_views.empty());
        const CommandView& seen = g_views.back();
        SCOPED_TRACE(testing::Message() << std::hex << "command 0x" << step.command);
        EXPECT_EQ(seen.command, step.expected.command);
        EXPECT_EQ(seen.minimized, step.expected.minimized);
        EXPECT_EQ(seen.maximized, step.expected.maximized);
        EXPECT_EQ(seen.maximizeVisible, step.expected.maximizeVisible);
        EXPECT_EQ(seen.restoreVisible, step.expected.restoreVisible);
    }
    EXPECT_EQ(g_views.size(), std::size(steps));
}

TEST_F(FrameProcTest, AFrameWithoutMaximiseButtonsKeepsItsButtonsOnSystemCommands) {
    HWND window = Keep(skintest::CreateTestWindow(FrameSetup()));
    AttachSettings settings;
    settings.maximizeButton = false;
    ASSERT_TRUE(SkinObject()->AttachWindow(window, settings));
    const int32_t count = Record(window).itemCount();
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(GetWindowValue(window, Velkin_Maximize), 0);
    EXPECT_EQ(Record(window).itemCount(), count);
    for (const SkinItem& item : Record(window).items) EXPECT_EQ(item.visible, 1);
    EXPECT_EQ(Count(window, WM_SYSCOMMAND, SC_MAXIMIZE), 1);
}

}  // namespace
