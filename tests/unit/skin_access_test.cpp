// A skinned frame as screen readers see it, in-process: the accessible object that WM_GETOBJECT
// hands out (read back through ObjectFromLresult, as a reader's side reads it), its children's
// names, roles, states and places, navigation and hit-testing, default actions, the WinEvents
// the frame raises, and the object kept by a reader after its frame has gone.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com_ref.h"
#include "skin/access/frame_accessible.h"
#include "skin/engine.h"
#include "skin/frame/item_focus.h"
#include "tests/support/accessible_reads.h"
#include "tests/unit/skin_frame_fixture.h"

using namespace skin;
using platform::ComRef;
using skintest::FrameSetup;
using namespace testsupport;

namespace {

// The 800 x 600 test frame at (100, 100) with three toolbar items; the first is selected as
// every first item starts.
const char* const kLabels[] = {"奇艺高清", "PPS", "在线音乐"};
const wchar_t* const kWideLabels[] = {L"奇艺高清", L"PPS", L"在线音乐"};
constexpr int kChannels = 3;
constexpr int kButtons = 5;
// Child ids: the channels, the caption buttons left to right, the status text, the page.
constexpr LONG kFirstChannel = 1, kHelpId = 4, kMainMenuId = 5, kMinimizeId = 6, kMaximizeId = 7, kCloseId = 8;
constexpr LONG kStatusId = 9, kPageId = 10, kChildCount = 10;
const char kStatusText[] = "Lumora影视：为你提供方便";
// Item positions in the record: close, maximise, restore, minimise, main menu, help, status.
constexpr int kRestorePosition = 3, kStatusPosition = 7, kFirstToolbarPosition = 8;

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// An answer that names a child: its id, or the window of the object given for it, or nothing.
struct Answer {
    HRESULT result;
    LONG id = -1;       // VT_I4
    HWND window = nullptr;  // VT_DISPATCH: the window its object stands for
    bool empty = false;  // VT_EMPTY
};

Answer Read(HRESULT result, VARIANT& v) {
    Answer answer{result};
    if (v.vt == VT_I4) answer.id = v.lVal;
    if (v.vt == VT_EMPTY) answer.empty = true;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
        IAccessible* object = nullptr;
        if (SUCCEEDED(v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
            WindowFromAccessibleObject(object, &answer.window);
            object->Release();
        }
    }
    VariantClear(&v);
    return answer;
}

Answer Navigate(IAccessible& object, long direction, LONG from) {
    VARIANT end;
    VariantInit(&end);
    const HRESULT result = object.accNavigate(direction, Child(from), &end);
    return Read(result, end);
}

Answer HitTest(IAccessible& object, POINT onScreen) {
    VARIANT hit;
    VariantInit(&hit);
    const HRESULT result = object.accHitTest(onScreen.x, onScreen.y, &hit);
    return Read(result, hit);
}

// WinEvents raised in this process, as an out-of-context hook gets them from the queue.
struct Event {
    DWORD event;
    HWND window;
    LONG object, child;
};
std::vector<Event> g_events;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    g_events.push_back(Event{event, window, object, child});
}

int procedureCalls = 0;
void CountingProcedure() { ++procedureCalls; }

class AccessTest : public skintest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        procedureCalls = 0;
        g_events.clear();
        hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, RecordEvent, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        frame = Frame(FrameSetup().At(100, 100).Shown());
        for (int i = 0; i < kChannels; ++i) skintest::AddTestToolbarItem(frame, kLabels[i], nullptr, nullptr, CountingProcedure);
        SkinObject()->SetStatusText(frame, kStatusText);
        page = Keep(CreateWindowExW(0, L"STATIC", L"page", WS_CHILD | WS_VISIBLE, 3, 81, 794, 490, frame, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(SkinObject()->SetContentWindow(frame, page));
        object = ClientObject(frame);
        ASSERT_TRUE(object);
        // Events come from the queue: the set-up's are taken out before the test begins.
        ASSERT_TRUE(RaiseAndWaitForMarker());
        g_events.clear();
    }
    void TearDown() override {
        object.reset();
        UnhookWinEvent(hook_);
        FrameFixture::TearDown();
        OleUninitialize();
    }

    // As a reader gets it: WM_GETOBJECT for the client area, its answer unmarshalled.
    static ComRef<IAccessible> ClientObject(HWND window) {
        const LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        IAccessible* found = nullptr;
        if (answer <= 0 || FAILED(ObjectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&found))))
            return {};
        return ComRef<IAccessible>(found);
    }

    // The item's place as the frame paints it, on the screen.
    RECT ItemOnScreen(int position) const {
        RECT r = Record(frame).item(position)->rect;
        OffsetRect(&r, 100, 100);
        return r;
    }

    // Waits for an event on the frame's client area; false when none came.
    bool WaitForEvent(DWORD event, LONG child) {
        return skintest::PumpUntil([&] {
            for (const Event& e : g_events)
                if (e.event == event && e.window == frame && e.object == OBJID_CLIENT && e.child == child) return true;
            return false;
        });
    }
    // An event of the test's own, which comes after every event raised before it.
    bool RaiseAndWaitForMarker() {
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, frame, OBJID_CLIENT, CHILDID_SELF);
        return WaitForEvent(EVENT_OBJECT_VALUECHANGE, CHILDID_SELF);
    }
    int CountEvents(DWORD event) const {
        int count = 0;
        for (const Event& e : g_events)
            if (e.event == event && e.window == frame) ++count;
        return count;
    }

    HWND frame = nullptr;
    HWND page = nullptr;
    ComRef<IAccessible> object;

private:
    HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(AccessTest, ChildrenAreTheChannelsTheCaptionButtonsTheStatusTextAndThePage) {
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, kChildCount);
    struct Row { LONG id; const wchar_t* name; LONG role; } rows[] = {
        {1, kWideLabels[0], ROLE_SYSTEM_PAGETAB},
        {2, kWideLabels[1], ROLE_SYSTEM_PAGETAB},
        {3, kWideLabels[2], ROLE_SYSTEM_PAGETAB},
        {kHelpId, L"帮助", ROLE_SYSTEM_PUSHBUTTON},
        {kMainMenuId, L"主菜单", ROLE_SYSTEM_PUSHBUTTON},
        {kMinimizeId, L"最小化", ROLE_SYSTEM_PUSHBUTTON},
        {kMaximizeId, L"最大化", ROLE_SYSTEM_PUSHBUTTON},
        {kCloseId, L"关闭", ROLE_SYSTEM_PUSHBUTTON},
        {kStatusId, L"Lumora影视：为你提供方便", ROLE_SYSTEM_STATICTEXT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Name(*object, row.id), row.name);
        EXPECT_EQ(Role(*object, row.id), row.role);
        IDispatch* simple = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(object->get_accChild(Child(row.id), &simple), S_FALSE) << "an item is a simple element";
        EXPECT_EQ(simple, nullptr);
    }
    // The page is a child object of its own: the system's object of its window.
    IDispatch* pageObject = nullptr;
    ASSERT_EQ(object->get_accChild(Child(kPageId), &pageObject), S_OK);
    ASSERT_NE(pageObject, nullptr);
    HWND pageWindow = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(reinterpret_cast<IAccessible*>(pageObject), &pageWindow), S_OK);
    EXPECT_EQ(pageWindow, page);
    pageObject->Release();
    EXPECT_EQ(Role(*object, CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(Role(*object, kPageId), ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(Name(*object, kPageId), L"page");
    EXPECT_EQ(State(*object, kPageId), STATE_SYSTEM_FOCUSABLE);
    HWND own = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(object.get(), &own), S_OK);
    EXPECT_EQ(own, frame);
}

TEST_F(AccessTest, LocationsAreWhereTheItemsArePaintedAndHitTestingFindsThem) {
    for (LONG id = 1; id <= kStatusId; ++id) {
        SCOPED_TRACE(id);
        const int position = id <= kChannels ? kFirstToolbarPosition + id - 1
                             : id == kStatusId ? kStatusPosition
                                               : 0;
        const RECT at = Location(*object, id);
        if (position) {
            EXPECT_TRUE(SameRect(at, ItemOnScreen(position))) << Show(at);
        }
        const Answer hit = HitTest(*object, Centre(at));
        EXPECT_EQ(hit.result, S_OK);
        EXPECT_EQ(hit.id, id);
    }
    // The caption buttons from the right edge: close 40 wide at W - 45, then 27-wide slots.
    const RECT close = Location(*object, kCloseId), help = Location(*object, kHelpId);
    EXPECT_TRUE(SameRect(close, RECT{100 + 755, 101, 100 + 795, 120})) << Show(close);
    EXPECT_TRUE(SameRect(help, RECT{100 + 647, 101, 100 + 674, 120})) << Show(help);

    RECT pageRect{};
    GetWindowRect(page, &pageRect);
    EXPECT_TRUE(SameRect(Location(*object, kPageId), pageRect));
    const Answer onPage = HitTest(*object, Centre(pageRect));
    EXPECT_EQ(onPage.result, S_OK);
    EXPECT_EQ(onPage.window, page) << "the page answers with its own object";
    // The banner between items is the frame's own; outside the frame there is nothing.
    const Answer onBanner = HitTest(*object, POINT{100 + 400, 100 + 10});
    EXPECT_EQ(onBanner.id, CHILDID_SELF);
    const Answer outside = HitTest(*object, POINT{50, 50});
    EXPECT_EQ(outside.result, S_FALSE);
    EXPECT_TRUE(outside.empty);
    EXPECT_TRUE(SameRect(Location(*object, CHILDID_SELF), RECT{100, 100, 900, 700}));
}

TEST_F(AccessTest, StatesFollowSelectionPointerAndKeyboard) {
    const LONG channel = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    EXPECT_EQ(State(*object, 1), channel | STATE_SYSTEM_SELECTED) << "the first item starts selected";
    EXPECT_EQ(State(*object, 2), channel);
    EXPECT_EQ(State(*object, kCloseId), STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(State(*object, kStatusId), STATE_SYSTEM_READONLY);

    // The pointer over the second channel, then pressed on it.
    const RECT second = Record(frame).item(kFirstToolbarPosition + 1)->rect;
    const LPARAM on = MAKELPARAM(Centre(second).x, Centre(second).y);
    SendMessageW(frame, WM_MOUSEMOVE, 0, on);
    EXPECT_EQ(State(*object, 2), channel | STATE_SYSTEM_HOTTRACKED);
    EXPECT_EQ(State(*object, 3), channel);
    SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, on);
    EXPECT_EQ(State(*object, 2) & STATE_SYSTEM_PRESSED, STATE_SYSTEM_PRESSED);
    SendMessageW(frame, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(State(*object, 2), channel) << "a pointer that left takes hot and pressed with it";

    // The keyboard's place, given by a reader: focused while the frame has the focus.
    ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(3)), S_OK);
    ASSERT_EQ(GetFocus(), frame);
    EXPECT_EQ(State(*object, 3), channel | STATE_SYSTEM_FOCUSED);
    VARIANT focus;
    VariantInit(&focus);
    EXPECT_EQ(Read(object->get_accFocus(&focus), focus).id, 3);
    EXPECT_EQ(State(*object, CHILDID_SELF) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
    SetFocus(page);
    EXPECT_EQ(State(*object, 3), channel) << "the bar lost its place with the focus";
    EXPECT_EQ(Read(object->get_accFocus(&focus), focus).window, page);
    VARIANT selection;
    VariantInit(&selection);
    EXPECT_EQ(Read(object->get_accSelection(&selection), selection).id, 1);
    // Only the focus can be taken; selecting is the program's own business.
    EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(2)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kStatusId)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessTest, NavigationWalksTheChildrenInOrder) {
    EXPECT_EQ(Navigate(*object, NAVDIR_FIRSTCHILD, CHILDID_SELF).id, 1);
    EXPECT_EQ(Navigate(*object, NAVDIR_LASTCHILD, CHILDID_SELF).window, page);
    for (LONG id = 1; id < kPageId - 1; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Navigate(*object, NAVDIR_NEXT, id).id, id + 1);
        EXPECT_EQ(Navigate(*object, NAVDIR_PREVIOUS, id + 1).id, id);
    }
    EXPECT_EQ(Navigate(*object, NAVDIR_NEXT, kStatusId).window, page);
    struct End { long direction; LONG from; } ends[] = {{NAVDIR_PREVIOUS, 1}, {NAVDIR_NEXT, kPageId}};
    for (const End& end : ends) {
        const Answer answer = Navigate(*object, end.direction, end.from);
        EXPECT_EQ(answer.result, S_FALSE);
        EXPECT_TRUE(answer.empty);
    }
    EXPECT_EQ(Navigate(*object, NAVDIR_FIRSTCHILD, 2).result, E_INVALIDARG) << "an item has no children";
    for (LONG wrong : {-1L, kChildCount + 1}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(Navigate(*object, NAVDIR_NEXT, wrong).result, E_INVALIDARG);
        BSTR name = nullptr;
        EXPECT_EQ(object->get_accName(Child(wrong), &name), E_INVALIDARG);
    }
}

TEST_F(AccessTest, TheDefaultActionIsTheClickRunLaterFromTheFramesQueue) {
    BSTR action = nullptr;
    ASSERT_EQ(object->get_accDefaultAction(Child(2), &action), S_OK);
    EXPECT_EQ(std::wstring(action, SysStringLen(action)), L"单击");
    SysFreeString(action);
    ASSERT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(procedureCalls, 0) << "the reader's call does not wait for the click";
    ASSERT_TRUE(skintest::PumpUntil([] { return procedureCalls == 1; }));

    // What takes no click has no default action: the selected channel and the status text.
    for (LONG id : {kFirstChannel, kStatusId}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(object->get_accDefaultAction(Child(id), &action), S_FALSE);
        EXPECT_EQ(action, nullptr);
        EXPECT_EQ(object->accDoDefaultAction(Child(id)), DISP_E_MEMBERNOTFOUND);
    }
    // A caption button's click is its system command.
    ASSERT_EQ(object->accDoDefaultAction(Child(kMinimizeId)), S_OK);
    EXPECT_TRUE(skintest::PumpUntil([&] { return Count(frame, WM_SYSCOMMAND, SC_MINIMIZE) == 1; }));
    EXPECT_EQ(procedureCalls, 1) << "the selected channel's procedure never ran";
}

TEST_F(AccessTest, FocusSelectionAndNameChangesRaiseWinEvents) {
    // The keyboard's place moving along the bar.
    ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(2)), S_OK);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_FOCUS, 2));
    MSG right{frame, WM_KEYDOWN, VK_RIGHT, 0, 0, POINT{}};
    ASSERT_TRUE(TakeFrameKey(frame, right));
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_FOCUS, 3));

    // The selection moved by the program, and by a click on an item with a page.
    ASSERT_TRUE(SkinObject()->SelectToolbarItem(frame, kLabels[2]));
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_SELECTION, 3));
    EXPECT_EQ(State(*object, 3) & STATE_SYSTEM_SELECTED, STATE_SYSTEM_SELECTED);
    HWND itemPage = Keep(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    skintest::AddTestToolbarItem(frame, "PPTV", nullptr, itemPage);
    const LONG pptv = kChannels + 1;  // the new channel comes after the others
    ASSERT_EQ(object->accDoDefaultAction(Child(pptv)), S_OK);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_SELECTION, pptv));
    EXPECT_EQ(State(*object, 3) & STATE_SYSTEM_SELECTED, 0);

    // The status text, changed and set again unchanged: only the change is told, which the
    // second change's event proves.
    SkinObject()->SetStatusText(frame, "正在加载");
    const LONG status = kStatusId + 1;
    ASSERT_TRUE(WaitForEvent(EVENT_OBJECT_NAMECHANGE, status));
    SkinObject()->SetStatusText(frame, "正在加载");
    SkinObject()->SetStatusText(frame, "完成");
    ASSERT_TRUE(RaiseAndWaitForMarker());
    EXPECT_EQ(CountEvents(EVENT_OBJECT_NAMECHANGE), 2);
    EXPECT_EQ(Name(*object, status), L"完成");

    // Maximised, the maximise button's child is the restore button.
    const LONG maximize = kMaximizeId + 1;
    Zoom(frame);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_NAMECHANGE, maximize));
    EXPECT_EQ(Name(*object, maximize), L"还原");
    RECT restore = Record(frame).item(kRestorePosition)->rect;
    OffsetRect(&restore, 100, 100);
    EXPECT_TRUE(SameRect(Location(*object, maximize), restore));
}

TEST_F(AccessTest, OtherObjectRequestsGoToThePreviousProcedure) {
    EXPECT_EQ(skintest::CountReceived(frame, WM_GETOBJECT), 0) << "the client area was answered by the frame";
    ComRef<IAccessible> again = ClientObject(frame);
    EXPECT_TRUE(again);
    EXPECT_EQ(skintest::CountReceived(frame, WM_GETOBJECT), 0);
    SendMessageW(frame, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW));
    EXPECT_EQ(skintest::CountReceived(frame, WM_GETOBJECT), 1);
}

// What a reader may still do with an object whose frame has gone.
void ExpectNotConnected(IAccessible& held) {
    long count = 0, x = 0, y = 0, w = 0, h = 0;
    BSTR text = nullptr;
    VARIANT answer;
    VariantInit(&answer);
    IDispatch* dispatch = nullptr;
    EXPECT_EQ(held.get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accName(Child(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accState(Child(CHILDID_SELF), &answer), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.accLocation(&x, &y, &w, &h, Child(kCloseId)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.accHitTest(150, 150, &answer), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &answer), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.accDoDefaultAction(Child(2)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.accSelect(SELFLAG_TAKEFOCUS, Child(2)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accFocus(&answer), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accSelection(&answer), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accChild(Child(kPageId), &dispatch), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(held.get_accParent(&dispatch), CO_E_OBJNOTCONNECTED);
}

TEST_F(AccessTest, ReferencesAreCountedAndAnObjectOutlivingItsFrameAnswersNotConnected) {
    ComRef<IAccessible> own = CreateFrameAccessible(frame);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->AddRef(), 2u);
    EXPECT_EQ(own->Release(), 1u);
    IOleWindow* window = nullptr;
    ASSERT_EQ(own->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)), S_OK);
    EXPECT_EQ(window->Release(), 1u);
    EXPECT_FALSE(CreateFrameAccessible(page)) << "a window that is no frame has none";

    DestroyWindow(frame);
    for (IAccessible* held : {object.get(), own.get()}) ExpectNotConnected(*held);
    HWND gone = nullptr;
    EXPECT_NE(WindowFromAccessibleObject(own.get(), &gone), S_OK);
    EXPECT_EQ(own.release()->Release(), 0u);
}

// A stopped engine forgets its records while the windows live on; a new engine's first frame
// then has the record position the old frame's property still names. The old frame's object
// knows it is not that frame's.
TEST_F(AccessTest, AnObjectFromAStoppedEngineNeverSpeaksForANewFrame) {
    StopSkinEngine();
    ExpectNotConnected(*object);
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    HWND other = Frame();
    ASSERT_TRUE(other);
    ASSERT_EQ(GetWindowValue(frame, Velkin_DUIIndex), GetWindowValue(other, Velkin_DUIIndex));
    ASSERT_EQ(LookupWindowRecord(frame), LookupWindowRecord(other));
    ExpectNotConnected(*object);
}

}  // namespace
