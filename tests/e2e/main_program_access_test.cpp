// The real Lumora影视.exe as a screen reader sees it, from this process: the accessible object of
// its window's client area through AccessibleObjectFromWindow (marshalled across processes by
// COM), its children's names, roles, states and places against the painted layout, a channel
// clicked by its default action (its page asked of the test portal), and the WinEvents the
// program raises, caught by an out-of-context hook as a reader catches them.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/com_ref.h"
#include "tests/support/accessible_reads.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/support/wait_until.h"
#include "tests/support/win_event_recorder.h"

using namespace testsupport;
using platform::ComRef;

namespace {

constexpr DWORD kWindowDeadlineMs = 15000;
constexpr DWORD kActionDeadlineMs = 10000;
const wchar_t kMainExe[] = L"Lumora影视.exe";
const char kHomePage[] = "/ttv/ty.htm";

// The tree: the twelve channels in bar order, the caption buttons left to right, the status
// text, the browser box.
const wchar_t* const kChannelNames[] = {L"奇艺高清", L"PPS",      L"在线音乐", L"高清电影", L"PPTV",       L"体育直播",
                                        L"UUSEE",    L"沸点直播", L"天翼网视", L"在线电视", L"Lumora首页", L"首页目录"};
constexpr LONG kChannels = 12;
constexpr LONG kHelpId = 13, kMainMenuId = 14, kMinimizeId = 15, kMaximizeId = 16, kCloseId = 17;
constexpr LONG kStatusId = 18, kBrowserId = 19, kChildCount = 19;
constexpr LONG kStartChannel = 12, kTvChannel = 10, kHomeChannel = 11;

LONG Property(HRESULT result, VARIANT& value) {
    const LONG read = SUCCEEDED(result) && value.vt == VT_I4 ? value.lVal : -1;
    VariantClear(&value);
    return read;
}

LONG Selection(IAccessible& object) {
    VARIANT selection;
    VariantInit(&selection);
    return Property(object.get_accSelection(&selection), selection);
}

LONG Focus(IAccessible& object) {
    VARIANT focus;
    VariantInit(&focus);
    return Property(object.get_accFocus(&focus), focus);
}

LONG HitTest(IAccessible& object, POINT at) {
    VARIANT hit;
    VariantInit(&hit);
    return Property(object.accHitTest(at.x, at.y, &hit), hit);
}

// The painted layout on the screen: channel k (1..12) 60 x 52 at x = 5 + 62(k - 1), y 27; the
// caption buttons 19 high at y 1 from the right edge, close 40 wide at W - 45, then 27-wide slots.
RECT ChannelCell(HWND window, LONG k) {
    RECT at{};
    GetWindowRect(window, &at);
    const LONG left = at.left + 5 + 62 * (k - 1), top = at.top + 27;
    return RECT{left, top, left + 60, top + 52};
}

RECT CaptionCell(HWND window, LONG id) {
    RECT at{};
    GetWindowRect(window, &at);
    const LONG slotsFromClose = kCloseId - id;
    const LONG left = slotsFromClose == 0 ? at.right - 45 : at.right - 45 - 27 * slotsFromClose;
    const LONG right = slotsFromClose == 0 ? at.right - 5 : left + 27;
    return RECT{left, at.top + 1, right, at.top + 20};
}

size_t RequestCount(const std::string& path) {
    const auto paths = PortalRequestedPaths();
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
}

bool WaitForRequests(const std::string& path, size_t count) {
    return WaitUntil(kActionDeadlineMs, [&] { return RequestCount(path) >= count; });
}

HWND PictureBoxOf(HWND window) { return FindWindowExW(window, nullptr, L"LumoraPictureBox", nullptr); }
HWND BrowserBoxOf(HWND window) { return FindWindowExW(window, nullptr, L"AtlAxWin", nullptr); }

class MainProgramAccess : public testing::Test {
protected:
    MainProgramAccess() : folder(L"main_program_access") {}
    void SetUp() override {
        // Calls into the program need no message loop here.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        PortalReset();
        PortalPutFile("/update.txt", "Lumora|3.18|" + PortalUrl() + "/update.zip");
        folder.AddBuiltProgram(kMainExe, kMainExe);
        folder.AddStandIn(L"Pirvex.exe");
        // Hooked before the program starts: its start selects the start channel.
        events = std::make_unique<WinEventRecorder>();
        ASSERT_TRUE(events->hooked());
        program = std::make_unique<RunningProgram>(folder.File(kMainExe));
        window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
        ASSERT_TRUE(window) << "the window did not come up in time";
        ASSERT_TRUE(WaitForRequests(kHomePage, 1));
        IAccessible* found = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&found)),
                  S_OK);
        object = ComRef<IAccessible>(found);
    }
    void TearDown() override {
        object.reset();
        program.reset();
        events.reset();
        PortalReset();
        CoUninitialize();
    }

    bool WaitForState(LONG id, LONG flag, bool set) {
        return WaitUntil(kActionDeadlineMs, [&] { return ((State(*object, id) & flag) != 0) == set; });
    }

    ProgramFolder folder;
    std::unique_ptr<WinEventRecorder> events;
    std::unique_ptr<RunningProgram> program;
    HWND window = nullptr;
    ComRef<IAccessible> object;
};

TEST_F(MainProgramAccess, ReadsTheChannelsButtonsStatusAndBrowserBoxWhereTheyArePainted) {
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, kChildCount);
    for (LONG k = 1; k <= kChannels; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Name(*object, k), kChannelNames[k - 1]);
        EXPECT_EQ(Role(*object, k), ROLE_SYSTEM_PAGETAB);
        const LONG selected = k == kStartChannel ? STATE_SYSTEM_SELECTED : 0;
        EXPECT_EQ(State(*object, k) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_SELECTABLE),
                  STATE_SYSTEM_SELECTABLE | selected);
        const RECT at = Location(*object, k), cell = ChannelCell(window, k);
        EXPECT_TRUE(EqualRect(&at, &cell)) << Show(at) << " painted at " << Show(cell);
        EXPECT_EQ(HitTest(*object, Centre(cell)), k);
    }
    struct Button { LONG id; const wchar_t* name; } buttons[] = {
        {kHelpId, L"帮助"}, {kMainMenuId, L"主菜单"}, {kMinimizeId, L"最小化"}, {kMaximizeId, L"最大化"}, {kCloseId, L"关闭"}};
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.id);
        EXPECT_EQ(Name(*object, button.id), button.name);
        EXPECT_EQ(Role(*object, button.id), ROLE_SYSTEM_PUSHBUTTON);
        const RECT at = Location(*object, button.id), cell = CaptionCell(window, button.id);
        EXPECT_TRUE(EqualRect(&at, &cell)) << Show(at) << " painted at " << Show(cell);
        EXPECT_EQ(HitTest(*object, Centre(cell)), button.id);
    }
    EXPECT_EQ(Name(*object, kStatusId), L"Lumora影视：为你提供方便");
    EXPECT_EQ(Role(*object, kStatusId), ROLE_SYSTEM_STATICTEXT);
    RECT window_at{}, status = Location(*object, kStatusId);
    GetWindowRect(window, &window_at);
    EXPECT_EQ(status.bottom, window_at.bottom - 3) << "the status strip sits on the bottom border";
    EXPECT_EQ(HitTest(*object, Centre(status)), kStatusId);

    // The browser box is a child object, the system's object of its window, and in its place.
    const HWND boxWindow = BrowserBoxOf(window);
    ASSERT_TRUE(boxWindow);
    IDispatch* box = nullptr;
    ASSERT_EQ(object->get_accChild(Child(kBrowserId), &box), S_OK);
    ASSERT_NE(box, nullptr);
    ComRef<IAccessible> boxObject = platform::QueryComInterface<IAccessible>(box, __uuidof(IAccessible));
    box->Release();
    ASSERT_TRUE(boxObject);
    HWND boxObjectWindow = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(boxObject.get(), &boxObjectWindow), S_OK);
    EXPECT_EQ(boxObjectWindow, boxWindow);
    EXPECT_EQ(Role(*object, kBrowserId), ROLE_SYSTEM_WINDOW);
    RECT boxAt = Location(*object, kBrowserId), boxPlace{};
    GetWindowRect(boxWindow, &boxPlace);
    EXPECT_TRUE(EqualRect(&boxAt, &boxPlace)) << Show(boxAt) << " window at " << Show(boxPlace);

    // The start channel was selected while the program set its window up, and readers were told.
    EXPECT_EQ(Selection(*object), kStartChannel);
    EXPECT_TRUE(events->WaitFor(EVENT_OBJECT_SELECTION, window, kStartChannel, 0, kActionDeadlineMs));
}

TEST_F(MainProgramAccess, AChannelsDefaultActionLoadsItsPageAsAClickDoes) {
    const HWND picture = PictureBoxOf(window);
    ASSERT_TRUE(picture);
    ASSERT_EQ(object->accDoDefaultAction(Child(kTvChannel)), S_OK);
    EXPECT_TRUE(WaitForRequests("/tv", 1));
    EXPECT_TRUE(WaitUntil(kActionDeadlineMs, [&] { return !IsWindowVisible(picture); }));
    // As with the pointer, the mark stays on the start channel, so the same channel loads again.
    EXPECT_EQ(Selection(*object), kStartChannel);
    ASSERT_EQ(object->accDoDefaultAction(Child(kTvChannel)), S_OK);
    EXPECT_TRUE(WaitForRequests("/tv", 2));

    // The selected channel takes no click: it has no default action, and asking for one loads
    // nothing, which the home channel's click after it shows by loading the page only once more.
    BSTR action = nullptr;
    EXPECT_EQ(object->get_accDefaultAction(Child(kStartChannel), &action), S_FALSE);
    EXPECT_EQ(object->accDoDefaultAction(Child(kStartChannel)), DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(object->get_accDefaultAction(Child(kHomeChannel), &action), S_OK);
    EXPECT_EQ(std::wstring(action, SysStringLen(action)), L"单击");
    SysFreeString(action);
    ASSERT_EQ(object->accDoDefaultAction(Child(kHomeChannel)), S_OK);
    ASSERT_EQ(object->accDoDefaultAction(Child(kTvChannel)), S_OK);
    EXPECT_TRUE(WaitForRequests("/tv", 3)) << "the clicks run in the order asked";
    EXPECT_EQ(RequestCount(kHomePage), 2u);
}

TEST_F(MainProgramAccess, TheMaximiseButtonBecomesRestoreAndReadersAreTold) {
    const int before = events->Count(EVENT_OBJECT_NAMECHANGE, window, kMaximizeId);
    ASSERT_EQ(object->accDoDefaultAction(Child(kMaximizeId)), S_OK);
    ASSERT_TRUE(WaitUntil(kActionDeadlineMs, [&] { return IsZoomed(window) != FALSE; }));
    EXPECT_TRUE(events->WaitFor(EVENT_OBJECT_NAMECHANGE, window, kMaximizeId, before, kActionDeadlineMs));
    EXPECT_EQ(Name(*object, kMaximizeId), L"还原");
    // The close button follows the new right edge.
    EXPECT_TRUE(WaitUntil(kActionDeadlineMs, [&] {
        const RECT at = Location(*object, kCloseId), cell = CaptionCell(window, kCloseId);
        return EqualRect(&at, &cell) != FALSE;
    }));
    ASSERT_EQ(object->accDoDefaultAction(Child(kMaximizeId)), S_OK);
    ASSERT_TRUE(WaitUntil(kActionDeadlineMs, [&] { return !IsZoomed(window); }));
    EXPECT_TRUE(events->WaitFor(EVENT_OBJECT_NAMECHANGE, window, kMaximizeId, before + 1, kActionDeadlineMs));
    EXPECT_EQ(Name(*object, kMaximizeId), L"最大化");
}

TEST_F(MainProgramAccess, ThePointerMakesAChannelHotAndTheKeyboardsPlaceIsTheFocus) {
    // From beside the window, so that the pointer moves onto the channel whatever came before.
    RECT at{};
    GetWindowRect(window, &at);
    MovePointer(at.right + 20, at.bottom + 20);
    const POINT on = Centre(ChannelCell(window, 3));
    MovePointer(on.x, on.y);
    EXPECT_TRUE(WaitForState(3, STATE_SYSTEM_HOTTRACKED, true));
    EXPECT_EQ(State(*object, 4) & STATE_SYSTEM_HOTTRACKED, 0);

    // A reader puts the keyboard's place on a channel; the keys move it on from there.
    SetForegroundWindow(window);
    ASSERT_TRUE(WaitUntil(kActionDeadlineMs, [&] { return GetForegroundWindow() == window; }));
    ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(5)), S_OK);
    EXPECT_TRUE(events->WaitFor(EVENT_OBJECT_FOCUS, window, 5, 0, kActionDeadlineMs));
    EXPECT_EQ(Focus(*object), 5);
    EXPECT_NE(State(*object, 5) & STATE_SYSTEM_FOCUSED, 0);
    TypeKeys({VK_RIGHT});
    EXPECT_TRUE(events->WaitFor(EVENT_OBJECT_FOCUS, window, 6, 0, kActionDeadlineMs));
    EXPECT_TRUE(WaitForState(6, STATE_SYSTEM_FOCUSED, true));
    EXPECT_EQ(State(*object, 5) & STATE_SYSTEM_FOCUSED, 0);
    // Enter on it is a click: the channel's page is asked for.
    TypeKeys({VK_RETURN});
    EXPECT_TRUE(WaitForRequests("/ttv/typd.html", 1));
}

}  // namespace
