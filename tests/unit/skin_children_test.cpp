// Child-control skinning: which buttons are taken over, the button and container procedures,
// and skinned buttons painted from the control bitmap (read back by pixels).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/children/button_paint.h"
#include "skin/children/child_procs.h"
#include "skin/children/children.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/frame/frame_proc.h"
#include "tests/support/test_frame.h"
#include "tests/unit/skin_pixels.h"
#include "tests/unit/skin_resource_counts.h"

using namespace skin;

namespace {

// Runs the child-control skinning against real windows. Each test gets a started engine and a
// visible host popup, builds Button, Edit or container children in it, lets SkinChildren walk the
// tree, then sends messages and checks the outcome. Results are read in three ways: from the
// window values and procedures the engine leaves on a control, from g_notices, where HostProc
// records what got past the engine, and from pixels compared with the control bitmap in the kit's
// device context. The engine has to be running before the kit is fetched and has to outlive the
// host window.
const char kHostClass[] = "LumoraChildHost";
// Has to spell the same name as kHostClass: the class is registered through the wide call and the
// windows are created through the ANSI one.
const wchar_t kWideHostClass[] = L"LumoraChildHost";

struct Notice {
    UINT message;
    // Stays 0 for WM_DRAWITEM entries, which carry no check state.
    LRESULT checkAtClick;  // BM_GETCHECK of the clicked button when BN_CLICKED arrived
};
// File-wide because a window procedure has no access to the fixture. It outlives the single test,
// so SetUp empties it.
std::vector<Notice> g_notices;

// The form's own procedure of hosts and containers: notes what reaches it.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The check state is asked for while the notification is still being handled, so the value
    // shows whether the toggle came before or after the parent was told.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        g_notices.push_back({message, SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0)});
    if (message == WM_DRAWITEM) {
        g_notices.push_back({message, 0});
        // A value distinct from TRUE, so a caller can tell that the answer came from here and not
        // from the engine.
        return 77;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The wide query matters: for a Unicode window the ANSI one may return a conversion handle instead
// of the address, and comparisons with ButtonProc, ContainerProc or HostProc would fail.
WNDPROC ProcOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }

class ChildSkinningTest : public testing::Test {
protected:
    // Runs again for the suite derived from this fixture. The second registration then fails
    // because the class exists, which does no harm: the first one stays in force for the whole
    // process.
    static void SetUpTestSuite() {
        // A Unicode class, as the programs' forms have.
        WNDCLASSW host{};
        host.lpfnWndProc = HostProc;
        host.hInstance = GetModuleHandleW(nullptr);
        host.hCursor = LoadCursor(nullptr, IDC_ARROW);
        host.lpszClassName = kWideHostClass;
        RegisterClassW(&host);
    }
    void SetUp() override {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        // Borrowed from the engine, so it is fetched after both start phases and is not to be used
        // once the engine has stopped.
        kit = Engine()->childPaintKit.get();
        g_notices.clear();
        // A popup without system menu: no window manager state to wait for at destruction.
        host = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        // Takes all the children along. Their last messages still pass through the engine's
        // procedures, which is why the engine is stopped only afterwards.
        DestroyWindow(host);
        StopSkinEngine();
    }
    // The rectangle is given as edges in the parent's client area, not as a size: the default 10,
    // 10, 90, 40 makes a control of 80 x 30.
    HWND Child(HWND parent, const char* className, DWORD style, const char* text = "", RECT at = {10, 10, 90, 40}) {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                               at.right - at.left, at.bottom - at.top, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    HWND Container(HWND parent, RECT at = {0, 0, 300, 200}) { return Child(parent, kHostClass, 0, "", at); }
    // Reads the control bitmap itself, the reference for the painted pixels. As the tests below
    // use it, push faces of 40 x 23 stand side by side: normal from column 0, hover from 40,
    // pressed from 80, disabled from 120.
    COLORREF Face(int x, int y) { return GetPixel(kit->hdc.get(), x, y); }

    ChildPaintKit* kit = nullptr;
    HWND host = nullptr;
};

// Asks for all three marks of a takeover together: the recorded type, the engine's procedure in
// place, and the former procedure saved for passing messages on.
bool TakenOver(HWND button) {
    return GetWindowValue(button, Velkin_WindowType) == kPushStyleButton && ProcOf(button) == ButtonProc &&
           GetWindowValue(button, Skorvane_WndProc) != 0;
}

}  // namespace

TEST_F(ChildSkinningTest, PushStyleButtonsAreTakenOverAndTheRestLeftAlone) {
    // BS_PUSHLIKE turns the check and radio types into push-style ones but does nothing for group
    // boxes and owner-drawn buttons. The last two rows guard the type test: 0x10 has the low four
    // bits of BS_PUSHBUTTON and 0x13 those of BS_AUTOCHECKBOX, yet both must be left alone, so bit
    // 0x10 has to count as well.
    struct Case {
        DWORD style;
        bool taken;
    } cases[] = {
        {BS_PUSHBUTTON, true},
        {BS_DEFPUSHBUTTON, true},
        {BS_PUSHBUTTON | BS_PUSHLIKE, true},
        {BS_CHECKBOX, false},
        {BS_AUTOCHECKBOX, false},
        {BS_3STATE, false},
        {BS_AUTO3STATE, false},
        {BS_RADIOBUTTON, false},
        {BS_AUTORADIOBUTTON, false},
        {BS_CHECKBOX | BS_PUSHLIKE, true},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, true},
        {BS_3STATE | BS_PUSHLIKE, true},
        {BS_AUTO3STATE | BS_PUSHLIKE, true},
        {BS_RADIOBUTTON | BS_PUSHLIKE, true},
        {BS_AUTORADIOBUTTON | BS_PUSHLIKE, true},
        {BS_GROUPBOX, false},
        {BS_GROUPBOX | BS_PUSHLIKE, false},
        {BS_USERBUTTON, false},
        {BS_OWNERDRAW, false},
        {BS_OWNERDRAW | BS_PUSHLIKE, false},
        {0x10, false},
        {0x13 | BS_PUSHLIKE, false},
    };
    HWND container = Container(host);
    std::vector<std::pair<HWND, LONG>> buttons;
    for (const Case& c : cases) {
        HWND button = Child(container, "Button", 0, "b");
        ASSERT_NE(button, nullptr);
        // Exactly this style: the control adjusts some styles given at creation.
        const LONG style = static_cast<LONG>(WS_CHILD | WS_VISIBLE | c.style);
        SetWindowLongA(button, GWL_STYLE, style);
        buttons.push_back({button, style});
    }
    SkinChildren(container);
    // The buttons were added in the order of the cases, so one index serves both lists.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto [button, before] = buttons[i];
        const LONG after = GetWindowLongA(button, GWL_STYLE);
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << cases[i].style);
        EXPECT_EQ(TakenOver(button), cases[i].taken);
        if (cases[i].taken) {
            // Only the type bits may change. BS_AUTOCHECKBOX | BS_PUSHLIKE is 0x1003 and has to
            // come out as 0x100B: type 3 becomes BS_OWNERDRAW, 0xB, while 0x1000 survives.
            EXPECT_EQ(after & BS_TYPEMASK, BS_OWNERDRAW);
            EXPECT_EQ(after & ~BS_TYPEMASK, before & ~BS_TYPEMASK);  // BS_PUSHLIKE and the rest kept
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(GetWindowValue(button, Velkin_WindowType), 0);
            EXPECT_EQ(ProcOf(button), ContainerProc);  // every other descendant is a container
        }
    }
    EXPECT_EQ(ProcOf(container), ContainerProc);
    // The former procedure has to be saved, since messages the engine does not answer are passed
    // on to it.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowValue(container, Skorvane_WndProc)), HostProc);
}

TEST_F(ChildSkinningTest, TheWalkGoesThroughEveryDescendant) {
    HWND outer = Container(host);
    HWND edit = Child(outer, "Edit", 0, "text", {10, 150, 200, 180});
    HWND inner = Container(outer, {100, 10, 290, 140});
    HWND deep = Child(inner, "Button", BS_DEFPUSHBUTTON, "deep");
    // Starting at the host covers the starting window itself, its children and the button two
    // containers down.
    SkinChildren(host);
    EXPECT_TRUE(TakenOver(deep));
    for (HWND window : {host, outer, inner, edit}) EXPECT_EQ(ProcOf(window), ContainerProc);
    // The Edit control is handled like a container: its own procedure is saved, but it gets no
    // button type.
    EXPECT_NE(GetWindowValue(edit, Skorvane_WndProc), 0);
    EXPECT_EQ(GetWindowValue(edit, Velkin_WindowType), 0);
}

TEST_F(ChildSkinningTest, TheCheckStateIsReadBeforeTakingOver) {
    HWND checked = Child(host, "Button", BS_AUTOCHECKBOX | BS_PUSHLIKE, "on");
    HWND unchecked = Child(host, "Button", BS_AUTOCHECKBOX | BS_PUSHLIKE, "off", {10, 50, 90, 80});
    // Set while the control still answers for itself. After the takeover BM_GETCHECK is answered
    // from Velkin_bCheck, so a state not copied by then could no longer be asked for that way.
    SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
    SkinChildren(host);
    EXPECT_EQ(GetWindowValue(checked, Velkin_bCheck), 1);
    EXPECT_EQ(GetWindowValue(unchecked, Velkin_bCheck), 0);
}

// A repeated walk is the risky case. A button already taken over now has the type BS_OWNERDRAW,
// which a first walk would hand to ContainerProc, and saving the engine's own procedure as the
// former one would make it call itself without end.
TEST_F(ChildSkinningTest, ASecondWalkChangesNothing) {
    HWND container = Container(host);
    const DWORD styles[] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON | BS_PUSHLIKE, BS_GROUPBOX};
    std::vector<HWND> windows = {host, container};
    for (DWORD style : styles) windows.push_back(Child(container, "Button", style, "x"));
    windows.push_back(Child(container, "Edit", 0, "e"));
    SkinChildren(host);
    auto snapshot = [&] {
        std::vector<std::vector<intptr_t>> state;
        for (HWND window : windows)
            state.push_back({GetWindowLongPtrW(window, GWLP_WNDPROC), GetWindowLongA(window, GWL_STYLE),
                             GetWindowValue(window, Skorvane_WndProc), GetWindowValue(window, Velkin_WindowType),
                             GetWindowValue(window, Velkin_bCheck)});
        return state;
    };
    const auto first = snapshot();
    // The second round starts from the host and then from the container, so the container's
    // subtree is walked by both calls.
    SkinChildren(host);
    SkinChildren(container);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(ChildSkinningTest, SubclassOnceKeepsWhicheverProcedureCameFirst) {
    HWND window = Container(host);
    SubclassOnce(window, ButtonProc);
    // Has to do nothing. If it went through, the saved procedure would become ButtonProc and
    // HostProc would be lost from the chain.
    SubclassOnce(window, ContainerProc);
    EXPECT_EQ(ProcOf(window), ButtonProc);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowValue(window, Skorvane_WndProc)), HostProc);
}

TEST_F(ChildSkinningTest, BmGetCheckIsAnsweredFromTheEnginesState) {
    HWND button = Child(host, "Button", BS_PUSHBUTTON, "b");
    SkinChildren(host);
    for (intptr_t value : {1, 0, 7}) {  // 7: no button procedure would ever say that
        SetWindowValue(button, Velkin_bCheck, value);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), value);
    }
    // Setting goes to the same value, so the two messages agree although the button is now
    // owner-drawn.
    SendMessageA(button, BM_SETCHECK, 1, 0);
    EXPECT_EQ(GetWindowValue(button, Velkin_bCheck), 1);
}

TEST_F(ChildSkinningTest, EveryClickTogglesTheCheckBeforeTheParentHearsOfIt) {
    HWND button = Child(host, "Button", BS_PUSHBUTTON, "b");
    SkinChildren(host);
    for (int click = 0; click < 2; ++click) {
        // A click is a press and a release at a point inside the button. The toggle applies to a
        // plain push button too, so the check runs 0, 1, 0 over the two clicks.
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(GetWindowValue(button, Velkin_DrawState), PressedLook);
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(GetWindowValue(button, Velkin_DrawState), HoverLook);
    }
    // Exactly two entries also means that no WM_DRAWITEM of the skinned button reached HostProc,
    // which would have listed it.
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[0].checkAtClick, 1);
    EXPECT_EQ(g_notices[1].checkAtClick, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), 0);  // two clicks: back where it was
}

TEST_F(ChildSkinningTest, PointerMessagesMoveTheDrawStateAndRepaintOnlyOnChange) {
    HWND button = Child(host, "Button", BS_PUSHBUTTON, "b");
    SkinChildren(host);
    UpdateWindow(host);
    // Each row starts from the state the row before it left, so the order matters. The two rows
    // without a repaint repeat the state already set; every other row changes it.
    struct Step {
        UINT message;
        intptr_t state;
        bool repaint;
    } steps[] = {
        {WM_MOUSEHOVER, HoverLook, true},    {WM_MOUSEHOVER, HoverLook, false},
        {WM_LBUTTONDOWN, PressedLook, true}, {WM_LBUTTONUP, HoverLook, true},
        {WM_MOUSELEAVE, NormalLook, true},   {WM_LBUTTONDOWN, PressedLook, true},  // no hover first
        {WM_MOUSELEAVE, NormalLook, true},   {WM_MOUSELEAVE, NormalLook, false},
    };
    for (const Step& step : steps) {
        // Empties the update region first, so that whatever is dirty afterwards was made so by
        // this one message.
        ValidateRect(button, nullptr);
        SendMessageA(button, step.message, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(GetWindowValue(button, Velkin_DrawState), step.state) << step.message;
        RECT dirty{};
        EXPECT_EQ(GetUpdateRect(button, &dirty, FALSE) != 0, step.repaint) << step.message;
    }
}

namespace {

// The system's current leave and hover tracking request, whoever made it.
TRACKMOUSEEVENT CurrentTracking() {
    // TME_QUERY fills the structure in instead of starting anything; with no tracking active,
    // hwndTrack comes back null.
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    return query;
}

void CancelTracking(HWND window) {
    // Cancels both kinds, because the button asks for both. Velkin_bTrackMouseEvent is not
    // touched, so the button goes on believing that its request stands.
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_CANCEL | TME_HOVER | TME_LEAVE, window, 0};
    TrackMouseEvent(&cancel);
}

}  // namespace

TEST_F(ChildSkinningTest, HoverTrackingIsRequestedOnceUntilThePointerLeaves) {
    // The system tracks a window only while the pointer is over it: put it there, clear of
    // anything else on the screen.
    SetWindowPos(host, HWND_TOPMOST, 300, 300, 400, 300, SWP_NOACTIVATE);
    HWND button = Child(host, "Button", BS_PUSHBUTTON, "b");
    SkinChildren(host);
    POINT before{};
    GetCursorPos(&before);
    // The popup has no border, so its client area starts at (300, 300). This point is (50, 25) in
    // the host and (40, 15) in the button at (10, 10), well inside its 80 x 30.
    const POINT over{300 + 50, 300 + 25};
    ASSERT_TRUE(SetCursorPos(over.x, over.y));
    // Stops the test here if another window covers the point, since the tracking checks below
    // would then say nothing about the button.
    ASSERT_EQ(WindowFromPoint(over), button);

    EXPECT_EQ(GetWindowValue(button, Velkin_bTrackMouseEvent), 0);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    EXPECT_EQ(GetWindowValue(button, Velkin_bTrackMouseEvent), 1);
    TRACKMOUSEEVENT tracking = CurrentTracking();
    EXPECT_EQ(tracking.hwndTrack, button);
    EXPECT_EQ(tracking.dwFlags, static_cast<DWORD>(TME_HOVER | TME_LEAVE));
    EXPECT_EQ(tracking.dwHoverTime, 5u);

    // With the request taken back behind the button's back, a second move must not renew it:
    // the button still counts on the first one.
    CancelTracking(button);
    ASSERT_EQ(CurrentTracking().hwndTrack, nullptr);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(51, 15));
    EXPECT_EQ(CurrentTracking().hwndTrack, nullptr);
    EXPECT_EQ(GetWindowValue(button, Velkin_bTrackMouseEvent), 1);

    // Once the pointer has left, the next move asks again.
    SendMessageA(button, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(GetWindowValue(button, Velkin_bTrackMouseEvent), 0);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    EXPECT_EQ(CurrentTracking().hwndTrack, button);
    EXPECT_EQ(GetWindowValue(button, Velkin_bTrackMouseEvent), 1);

    // The tracking request and the pointer position belong to the whole system, so both are put
    // back for whatever runs next.
    CancelTracking(button);
    SetCursorPos(before.x, before.y);
}

TEST_F(ChildSkinningTest, AContainerErasesItsWholeRectangleInTheFaceColour) {
    HWND container = Container(host, {0, 0, 120, 90});
    SkinChildren(container);
    // Larger than the 120 x 90 container, so that an overrun shows: (119, 89) is the last pixel to
    // be filled, while column 120 and row 90 have to keep the canvas colour.
    skintest::PixelCanvas canvas(150, 100, RGB(1, 2, 3));
    EXPECT_EQ(SendMessageA(container, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    EXPECT_EQ(canvas.At(0, 0), kit->faceColor);
    EXPECT_EQ(canvas.At(119, 89), kit->faceColor);
    EXPECT_EQ(canvas.At(120, 50), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(50, 90), RGB(1, 2, 3));

    // The container is already skinned here, so the new colour shows only if it is looked up at
    // each erase and not kept from the walk.
    SkinObject()->SetFaceColor(RGB(250, 200, 210));
    EXPECT_EQ(SendMessageA(container, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    EXPECT_EQ(canvas.At(60, 45), RGB(250, 200, 210));
}

TEST_F(ChildSkinningTest, DrawItemRequestsTheEngineDidNotTakeOverGoOn) {
    HWND container = Container(host);
    HWND own = Child(container, "Button", BS_OWNERDRAW, "own");  // the program's own owner-drawn button
    HWND skinned = Child(container, "Button", BS_PUSHBUTTON, "s", {10, 50, 90, 80});
    SkinChildren(container);
    skintest::PixelCanvas canvas(80, 30, RGB(1, 2, 3));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hDC = canvas.dc();
    // The engine draws only when both conditions hold: the request is for a button and the window
    // is one it took over. The first two rows each break one of them.
    struct Case {
        UINT type;
        HWND window;
        bool engine;
    } cases[] = {{ODT_BUTTON, own, false}, {ODT_LISTBOX, skinned, false}, {ODT_BUTTON, skinned, true}};
    for (const Case& c : cases) {
        g_notices.clear();
        item.CtlType = c.type;
        item.hwndItem = c.window;
        const LRESULT result = SendMessageA(container, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(result, c.engine ? TRUE : 77);
        EXPECT_EQ(g_notices.size(), c.engine ? 0u : 1u);
    }
    // The canvas is shared by the three requests, but HostProc draws nothing, so this pixel can
    // only come from the third.
    EXPECT_EQ(canvas.At(1, 1), Face(1, 1));  // the engine's one drew
    g_notices.clear();
    // The pointer has to be tested before the control type is read from it; a null one goes on to
    // the former procedure.
    EXPECT_EQ(SendMessageA(container, WM_DRAWITEM, 0, 0), 77);  // no structure: not ours either
}

namespace {

class SkinnedButtonPaintTest : public ChildSkinningTest {
protected:
    HWND Button(const char* text, DWORD style = BS_PUSHBUTTON) {
        HWND button = Child(host, "Button", style, text, {20, 20, 100, 50});  // 80 x 30
        // Walks the whole host each time, which is harmless for windows already skinned.
        SkinChildren(host);
        return button;
    }
    std::unique_ptr<skintest::PixelCanvas> Painted(HWND button) {
        auto canvas = std::make_unique<skintest::PixelCanvas>(80, 30, RGB(1, 2, 3));
        // Paints straight into the canvas without any window message, so the result does not
        // depend on what is visible on the screen.
        DrawSkinnedButton(button, canvas->dc());
        return canvas;
    }
    // Pixels drawn in the text colour, black, which no face has.
    static std::vector<POINT> Ink(const skintest::PixelCanvas& canvas) {
        std::vector<POINT> ink;
        // The fixed scan order, row by row, lets Same compare two lists position by position.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.At(x, y) == RGB(0, 0, 0)) ink.push_back({x, y});
        return ink;
    }
    // Draws the expected text independently of the engine on a canvas of the same size. It does no
    // shortening, so the caller passes the text as already cut.
    static std::vector<POINT> ReferenceInk(const std::string& text, HFONT font) {
        skintest::PixelCanvas canvas(80, 30, RGB(255, 255, 255));
        const HGDIOBJ old = SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT whole{0, 0, 80, 30};
        DrawTextA(canvas.dc(), text.c_str(), -1, &whole, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // Takes the caller's font out of the device context before the canvas goes away, leaving
        // the font free to be deleted by its owner.
        SelectObject(canvas.dc(), old);
        return Ink(canvas);
    }
};

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

}  // namespace

TEST_F(SkinnedButtonPaintTest, TheFaceIsNineSlicedWithUnscaledCorners) {
    HWND button = Button("");
    const auto canvas = Painted(button);
    // With borders of 5, the right corners start at 80 - 5 = 75 on the button and 40 - 5 = 35 in
    // the face, the bottom ones at 30 - 5 = 25 and 23 - 5 = 18.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(canvas->At(x, y), Face(x, y));                 // top-left
            EXPECT_EQ(canvas->At(75 + x, y), Face(35 + x, y));       // top-right
            EXPECT_EQ(canvas->At(x, 25 + y), Face(x, 18 + y));       // bottom-left
            EXPECT_EQ(canvas->At(75 + x, 25 + y), Face(35 + x, 18 + y));  // bottom-right
        }
    // The top and bottom edges are stretched along, keeping their rows.
    for (int y = 0; y < 5; ++y) {
        // Column 40 lies 35 into the 70 stretched columns, which are filled from 30 source
        // columns: 35 * 30 / 70 = 15, and 5 + 15 gives source column 20.
        EXPECT_EQ(canvas->At(40, y), Face(20, y));
        EXPECT_EQ(canvas->At(40, 25 + y), Face(20, 18 + y));
    }
    // The middle is stretched both ways: 13 source rows over 20, first and last kept.
    EXPECT_EQ(canvas->At(40, 5), Face(20, 5));
    EXPECT_EQ(canvas->At(40, 24), Face(20, 17));
    // Which source row lands on which target row is left to the rounding of the stretch. Each row
    // only has to equal one of the rows 5 to 17, which still catches blended or foreign colours.
    for (int y = 5; y < 25; ++y) {
        bool found = false;
        for (int sy = 5; sy < 18; ++sy) found = found || canvas->At(40, y) == Face(20, sy);
        EXPECT_TRUE(found) << y;
    }
}

TEST_F(SkinnedButtonPaintTest, TheFaceFollowsTheDrawStateAndDisabledWinsOverIt) {
    HWND button = Button("");
    // The column is where the expected face starts in the control bitmap. The disabled rows all
    // name 120, whatever the draw state says.
    struct Case {
        bool enabled;
        intptr_t state;
        int column;
    } cases[] = {
        {true, NormalLook, 0},   {true, HoverLook, 40},    {true, PressedLook, 80},
        {false, NormalLook, 120}, {false, HoverLook, 120}, {false, PressedLook, 120},
    };
    for (const Case& c : cases) {
        EnableWindow(button, c.enabled);
        SetWindowValue(button, Velkin_DrawState, c.state);
        const auto canvas = Painted(button);
        // All three points lie in corners, which are not scaled. For the bottom one, row 27 of 30
        // is row 20 of 23, hence the 7 taken off.
        for (POINT p : {POINT{1, 1}, POINT{3, 4}, POINT{2, 27}})
            EXPECT_EQ(canvas->At(p.x, p.y), Face(c.column + p.x, p.y > 24 ? p.y - 7 : p.y))
                << c.enabled << " " << c.state;
        // The right border keeps its distance from the right edge: 77 on an 80 wide button is 37
        // in a 40 wide face.
        EXPECT_EQ(canvas->At(77, 2), Face(c.column + 37, 2));
    }
}

TEST_F(SkinnedButtonPaintTest, TextIsCentredOnOneLineAndCutWithAnEllipsis) {
    const HFONT oem = static_cast<HFONT>(GetStockObject(OEM_FIXED_FONT));
    // How many letters of the fixed font fit beside the three dots.
    skintest::PixelCanvas measure(10, 10, 0);
    SelectObject(measure.dc(), oem);
    SIZE letter{}, dots{};
    GetTextExtentPoint32A(measure.dc(), "A", 1, &letter);
    GetTextExtentPoint32A(measure.dc(), "...", 3, &dots);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The room left beside the dots, in whole letters. If a letter were 8 wide, the dots would
    // take 24, and 56 / 8 leaves seven letters: "ABCDEFG...".
    const std::string cut = letters.substr(0, size_t((80 - dots.cx) / letter.cx)) + "...";
    // Makes sure that the long text really is too wide; otherwise the second case would test no
    // cutting.
    ASSERT_LT(cut.size(), letters.size());

    struct Case {
        std::string text, shown;
    } cases[] = {{"OK", "OK"}, {letters, cut}};
    for (const Case& c : cases) {
        HWND button = Button(c.text.c_str());
        const std::vector<POINT> ink = Ink(*Painted(button));
        ASSERT_FALSE(ink.empty()) << c.text;
        EXPECT_TRUE(Same(ink, ReferenceInk(c.shown, oem))) << c.text;  // no font of its own: OEM fixed
        DestroyWindow(button);
    }
}

TEST_F(SkinnedButtonPaintTest, TheButtonsOwnFontIsUsed) {
    // Antialiasing is turned off because Ink counts only pure black pixels, and grey edges would
    // drop out of the comparison.
    const platform::UniqueFont font(CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                                NONANTIALIASED_QUALITY, 0, "WenQuanYi Zen Hei"));
    HWND button = Button("Go");
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    const std::vector<POINT> ink = Ink(*Painted(button));
    EXPECT_TRUE(Same(ink, ReferenceInk("Go", font.get())));
    // Shows that the match above means something: the two fonts really do draw different pixels.
    EXPECT_FALSE(Same(ink, ReferenceInk("Go", static_cast<HFONT>(GetStockObject(OEM_FIXED_FONT)))));
}

TEST_F(SkinnedButtonPaintTest, NineSliceBltKeepsEachBorderItsOwnSize) {
    // Unequal borders reveal any mix-up of sides. The last rectangle is the stretched middle in
    // source coordinates, so the right border is 40 - 36 = 4 and the bottom one 23 - 18 = 5.
    skintest::PixelCanvas canvas(50, 40, RGB(1, 2, 3));
    // Borders left 2, top 3, right 4, bottom 5 of the normal push face.
    NineSliceBlt(canvas.dc(), RECT{0, 0, 50, 40}, RECT{0, 0, 40, 23}, RECT{2, 3, 36, 18});
    // Target corners are counted back from the far edges: 50 - 4 = 46 and 40 - 5 = 35.
    struct Corner {
        int x, y, width, height, sx, sy;
    } corners[] = {{0, 0, 2, 3, 0, 0}, {46, 0, 4, 3, 36, 0}, {0, 35, 2, 5, 0, 18}, {46, 35, 4, 5, 36, 18}};
    for (const Corner& c : corners)
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(canvas.At(c.x + x, c.y + y), Face(c.sx + x, c.sy + y)) << c.x << "," << c.y;
    // No pixel may keep the canvas colour, which would mean a gap between two of the nine pieces.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_NE(canvas.At(x, y), RGB(1, 2, 3)) << x << "," << y;
}

TEST_F(SkinnedButtonPaintTest, ARepaintRequestReachesTheScreenThroughTheParent) {
    HWND button = Button("");
    // Brings the normal face to the screen first, so that the later change can only come from the
    // new draw state.
    UpdateWindow(host);
    const HDC screen = GetDC(button);
    EXPECT_EQ(GetPixel(screen, 1, 1), Face(1, 1));
    // Only marks the button for repainting. UpdateWindow then makes it paint, and being
    // owner-drawn it asks its parent through WM_DRAWITEM, where ContainerProc draws the face.
    SetDrawState(button, PressedLook);
    UpdateWindow(button);
    // Column 1 of the pressed face, which starts at 80.
    EXPECT_EQ(GetPixel(screen, 1, 1), Face(81, 1));
    ReleaseDC(button, screen);
}

TEST_F(ChildSkinningTest, EnableChildSkinningSkinsTheChildrenOfAttachedFrames) {
    HWND frame = skintest::CreateTestFrame(skintest::FrameSetup());
    ASSERT_NE(frame, nullptr);
    HWND button = Child(frame, "Button", BS_PUSHBUTTON, "b");
    HWND edit = Child(frame, "Edit", 0, "e", {10, 50, 90, 80});
    SkinObject()->AttachWindow(frame);  // child skinning is off: attaching leaves them alone
    EXPECT_FALSE(TakenOver(button));
    EXPECT_EQ(GetWindowValue(edit, Skorvane_WndProc), 0);
    EXPECT_FALSE(Engine()->ChildSkinningEnabled);

    // Walks the children of frames already attached, besides turning skinning on for later
    // attaches.
    SkinObject()->EnableChildSkinning();
    EXPECT_TRUE(Engine()->ChildSkinningEnabled);
    EXPECT_TRUE(TakenOver(button));
    EXPECT_EQ(ProcOf(edit), ContainerProc);
    EXPECT_EQ(ProcOf(frame), skin::FrameWindowProc);  // the frame keeps its own procedure
    HWND later = Child(frame, "Button", BS_PUSHBUTTON, "later", {10, 90, 90, 120});
    EXPECT_FALSE(TakenOver(later));  // only windows that exist at the walk
    SkinObject()->AttachWindow(frame);  // from now on every attach walks the children again
    EXPECT_TRUE(TakenOver(later));
    EXPECT_EQ(ProcOf(frame), skin::FrameWindowProc);
    // The frame is not a child of the host, so TearDown would not remove it.
    DestroyWindow(frame);
}

TEST_F(ChildSkinningTest, SkinnedButtonsLeaveNoGdiObjects) {
    auto cycle = [&] {
        HWND container = Container(host);
        // Four buttons 35 apart, with tops at 10, 45, 80 and 115, so none overlaps another and all
        // are painted within the 200 high container.
        for (int i = 0; i < 4; ++i) Child(container, "Button", BS_PUSHBUTTON, "button", {10, 10 + 35 * i, 90, 40 + 35 * i});
        SkinChildren(container);
        UpdateWindow(container);
        for (HWND button = GetWindow(container, GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT)) {
            // Forces a second paint in another look, so that each cycle covers repainting as well
            // as the first drawing.
            SetDrawState(button, HoverLook);
            UpdateWindow(button);
        }
        DestroyWindow(container);
    };
    // Two rounds before counting let objects that are created once and then kept come into being,
    // so only growth per cycle shows up in the comparison.
    cycle();
    cycle();
    const size_t before = skintest::GdiObjectCount();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(skintest::GdiObjectCount(), before);
}
