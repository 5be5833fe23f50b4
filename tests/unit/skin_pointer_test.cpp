// Caption buttons and toolbar items under the pointer, fed the messages a user's pointer makes
// (client coordinates): hover and pressed looks, clicks and their actions, dragging and
// double-clicking the bands; and the call of a registered procedure.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/engine.h"
#include "skin/frame/invoke_procedure.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/sprite_sheet.h"
#include "tests/unit/skin_frame_fixture.h"
#include "tests/unit/skin_pixels.h"

using namespace skin;
using skintest::FrameSetup;

namespace {

// Item positions and points on the 800 x 600 test frame (all caption buttons, status strip).
enum Position { kClose = 1, kMaximize, kRestore, kMinimize, kMainMenu, kHelp, kStatus, kFirstToolbar };
// The maximise and restore buttons share one slot, so a single point serves whichever of them is
// visible.
constexpr POINT kOnClose{775, 10}, kOnMaximizeSlot{741, 10}, kOnMinimize{714, 10};
constexpr POINT kOnMainMenu{687, 10}, kOnHelp{660, 10};
// None of these points lies on an item, so a press or double-click here is judged by the band it
// falls in.
constexpr POINT kInBanner{400, 50}, kBetweenBands{400, 300}, kOnStatusText{400, 585};
// What pressedItem and hoverItem hold when no item is pressed or hovered.
constexpr int kNoItem = -1;

// k counts from 1 and the items are 62 pixels apart, so item 2 is hit at x = 35 + 62 = 97; its
// position is kFirstToolbar + k - 1.
POINT OnToolbarItem(int k) { return POINT{35 + 62 * (k - 1), 53}; }  // the k-th toolbar item

// SendMessageA returns only after the frame has handled the message, so hover and pressed state
// can be checked at once. Commands that the frame posts still wait in the queue; see
// PostedCommands.
void Pointer(HWND frame, UINT message, POINT at, WPARAM keys = 0) {
    SendMessageA(frame, message, keys, MAKELPARAM(at.x, at.y));
}
void Press(HWND frame, POINT at) { Pointer(frame, WM_LBUTTONDOWN, at, MK_LBUTTON); }
void Release(HWND frame, POINT at) { Pointer(frame, WM_LBUTTONUP, at); }
void Click(HWND frame, POINT at) {
    Press(frame, at);
    Release(frame, at);
}
void Leave(HWND frame) { SendMessageA(frame, WM_MOUSELEAVE, 0, 0); }

// What the registered procedures did, in order.
std::vector<std::string> g_calls;
// The frame's state as seen from inside a procedure: pressed and hover are item positions,
// selectedOwn belongs to the second toolbar item and selectedFirst to the first.
struct AtCall {
    int32_t pressed, hover, selectedOwn, selectedFirst;
    bool pageShown;
};
std::vector<AtCall> g_atCalls;
// The registered procedures take no arguments, so Snapshot finds the frame and the page through
// these globals.
HWND g_frame = nullptr;
HWND g_secondPage = nullptr;

// Reads the first two toolbar items without a check, so a frame whose SecondProcedure can run
// needs both of them.
void Snapshot() {
    WindowRecord* record = LookupWindowRecord(g_frame);
    g_atCalls.push_back(AtCall{record->pressedItem, record->hoverItem,
                               record->item(kFirstToolbar + 1)->selected,
                               record->item(kFirstToolbar)->selected,
                               g_secondPage && (GetWindowLongA(g_secondPage, GWL_STYLE) & WS_VISIBLE) != 0});
}
void FirstProcedure() { g_calls.push_back("first"); }
void SecondProcedure() {
    g_calls.push_back("second");
    Snapshot();
}
void ThirdProcedure() { g_calls.push_back("third"); }
void HelpProcedure() { g_calls.push_back("help"); }
void MainMenuProcedure() { g_calls.push_back("main menu"); }

class PointerTest : public skintest::FrameFixture {
protected:
    // The globals outlive a test, so calls, snapshots and the page of an earlier one are dropped
    // here; g_frame is replaced by the next PointerFrame.
    void SetUp() override {
        FrameFixture::SetUp();
        g_calls.clear();
        g_atCalls.clear();
        g_secondPage = nullptr;
    }
    HWND PointerFrame(FrameSetup setup = {}) {
        g_frame = Frame(setup);
        return g_frame;
    }
    // Returns the new item's position, which is kFirstToolbar for the first one added.
    int AddTestItem(HWND frame, const char* text, HWND page = nullptr, void (*procedure)() = nullptr) {
        return skintest::AddTestToolbarItem(frame, text, Engine()->resources.DefaultItemIcon.get(), page,
                                            procedure);
    }
    // A window that a toolbar item shows as its page.
    HWND PageWindow() {
        // Created hidden and as a captioned popup, so a test can tell when the frame shows it and
        // turns it into a child window.
        return Keep(CreateWindowExA(0, "Static", "page", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr));
    }
    static POINT CentreOf(HWND frame, int position) {
        const RECT& r = Item(frame, position).rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // How often a system command was posted and carried to the previous procedure, once
    // everything posted so far has been handled.
    int PostedCommands(HWND frame, WPARAM command) {
        // The commands are posted, not sent, so a count taken before the queue is drained could
        // miss them.
        EXPECT_TRUE(Settle(frame));
        return Count(frame, WM_SYSCOMMAND, command);
    }
    // Counts system commands of whatever kind. Together with PostedCommands it shows that the
    // expected command came and no other did.
    int AllPostedCommands(HWND frame) {
        EXPECT_TRUE(Settle(frame));
        return skintest::CountReceived(frame, WM_SYSCOMMAND);
    }
};

TEST_F(PointerTest, PressOnMinimiseAndReleaseOverCloseDoesNothingButHoverClose) {
    HWND frame = PointerFrame();
    Press(frame, kOnMinimize);
    // A press is kept twice: as a position in the record, which decides the click, and as a flag
    // on the item, which gives it its pressed look. The two can differ, as after a WM_MOUSELEAVE.
    EXPECT_EQ(Record(frame).pressedItem, kMinimize);
    EXPECT_EQ(Item(frame, kMinimize).pressed, 1);
    Pointer(frame, WM_MOUSEMOVE, kOnClose, MK_LBUTTON);
    EXPECT_EQ(Record(frame).hoverItem, kNoItem);  // the hover waits while a press is held
    Release(frame, kOnClose);
    EXPECT_EQ(Record(frame).pressedItem, kNoItem);
    EXPECT_EQ(Item(frame, kMinimize).pressed, 0);
    // The release ends the press and only then hovers what lies under the pointer, so Close lights
    // up without a further move.
    EXPECT_EQ(Record(frame).hoverItem, kClose);
    EXPECT_EQ(Item(frame, kClose).hover, 1);
    EXPECT_EQ(AllPostedCommands(frame), 0);
    // The frame used up the press, the move and the release itself; the previous procedure saw
    // none of them.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE})
        EXPECT_EQ(skintest::CountReceived(frame, message), 0) << message;
}

TEST_F(PointerTest, AClosePressThatLeftAndCameBackStillClosesOnRelease) {
    HWND frame = PointerFrame();
    Press(frame, kOnClose);
    ASSERT_EQ(Item(frame, kClose).pressed, 1);
    // Leaving takes away the looks but not the recorded press, which is why the release further
    // down still counts as a click.
    Leave(frame);
    EXPECT_EQ(Item(frame, kClose).pressed, 0);  // no pressed look any more
    EXPECT_EQ(Item(frame, kClose).hover, 0);
    EXPECT_EQ(Record(frame).pressedItem, kClose);  // but the press is still recorded
    EXPECT_EQ(Record(frame).hoverItem, kNoItem);
    Pointer(frame, WM_MOUSEMOVE, kOnClose, MK_LBUTTON);
    EXPECT_EQ(Item(frame, kClose).pressed, 0);
    EXPECT_EQ(Item(frame, kClose).hover, 0);
    // Coming back with the button held must not act yet; the command belongs to the release.
    EXPECT_EQ(PostedCommands(frame, SC_CLOSE), 0);
    Release(frame, kOnClose);
    EXPECT_EQ(PostedCommands(frame, SC_CLOSE), 1);
    EXPECT_EQ(AllPostedCommands(frame), 1);
}

TEST_F(PointerTest, EachCaptionButtonPostsItsCommand) {
    HWND frame = PointerFrame();
    const struct {
        POINT at;
        WPARAM command;
    } cases[] = {{kOnClose, SC_CLOSE}, {kOnMaximizeSlot, SC_MAXIMIZE}, {kOnMinimize, SC_MINIMIZE}};
    // One frame serves the three cases, so it has to outlive the SC_CLOSE of the first. The
    // received messages are cleared before each click to keep the counts apart.
    for (const auto& c : cases) {
        skintest::ClearReceived();
        Click(frame, c.at);
        EXPECT_EQ(PostedCommands(frame, c.command), 1) << c.command;
        EXPECT_EQ(AllPostedCommands(frame), 1) << c.command;
    }
}

TEST_F(PointerTest, TheRestoreButtonInTheMaximiseSlotRestoresAMaximisedFrame) {
    HWND frame = PointerFrame();
    Zoom(frame);
    ASSERT_EQ(Item(frame, kRestore).visible, 1);
    ASSERT_EQ(Item(frame, kMaximize).visible, 0);
    // The point is taken from the item's own rectangle after the zoom, because the constants
    // describe the 800 x 600 frame; only x is expected to agree.
    const POINT slot = CentreOf(frame, kRestore);
    EXPECT_EQ(slot.x, kOnMaximizeSlot.x);
    Click(frame, slot);
    EXPECT_EQ(PostedCommands(frame, SC_RESTORE), 1);
    // PostedCommands has just drained the queue, so a plain count is enough here.
    EXPECT_EQ(Count(frame, WM_SYSCOMMAND, SC_MAXIMIZE), 0);
}

TEST_F(PointerTest, HelpAndMainMenuButtonsCallTheirProcedures) {
    HWND frame = PointerFrame();
    Click(frame, kOnHelp);  // nothing registered yet: nothing happens
    Click(frame, kOnMainMenu);
    EXPECT_TRUE(g_calls.empty());
    SkinObject()->SetHelpClickHandler(frame, &HelpProcedure);
    SkinObject()->SetMainMenuClickHandler(frame, &MainMenuProcedure);
    Click(frame, kOnHelp);
    Click(frame, kOnMainMenu);
    Click(frame, kOnHelp);
    // Unlike a selected toolbar item, these buttons keep no selection, so the second click on Help
    // calls its procedure again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"help", "main menu", "help"}));
    EXPECT_EQ(AllPostedCommands(frame), 0);
}

TEST_F(PointerTest, AClickOnTheSelectedToolbarItemCallsNothing) {
    HWND frame = PointerFrame();
    HWND page = PageWindow();
    ASSERT_EQ(AddTestItem(frame, "first", page, &FirstProcedure), kFirstToolbar);
    // The first item with a page is selected as soon as it is added, without its page being shown;
    // the click below therefore lands on an item that is already selected.
    ASSERT_EQ(Item(frame, kFirstToolbar).selected, 1);
    Click(frame, OnToolbarItem(1));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Item(frame, kFirstToolbar).selected, 1);
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & WS_VISIBLE, 0);  // its page was not shown either
    EXPECT_EQ(GetWindowValue(frame, Velkin_hWndChild), 0);
    // The click was handled as far as the hover; only the procedure and the page were skipped.
    EXPECT_EQ(Record(frame).hoverItem, kFirstToolbar);
}

TEST_F(PointerTest, AToolbarItemWithAPageRunsItsProcedureThenShowsItsPage) {
    HWND frame = PointerFrame();
    HWND firstPage = PageWindow();
    g_secondPage = PageWindow();
    AddTestItem(frame, "first", firstPage, &FirstProcedure);
    AddTestItem(frame, "second", g_secondPage, &SecondProcedure);
    AddTestItem(frame, "third", nullptr, &ThirdProcedure);

    // Adding the items selected the first, so this click moves the selection and has to show a
    // page.
    Click(frame, OnToolbarItem(2));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second"}));
    // Fatal on failure, since the lines below index the first snapshot.
    ASSERT_EQ(g_atCalls.size(), 1u);
    // The pointer state is settled before the procedure runs; the selection and page follow it.
    EXPECT_EQ(g_atCalls[0].pressed, kNoItem);
    EXPECT_EQ(g_atCalls[0].hover, kFirstToolbar + 1);
    EXPECT_EQ(g_atCalls[0].selectedOwn, 0);
    EXPECT_EQ(g_atCalls[0].selectedFirst, 1);
    EXPECT_FALSE(g_atCalls[0].pageShown);

    EXPECT_EQ(Item(frame, kFirstToolbar).selected, 0);
    EXPECT_EQ(Item(frame, kFirstToolbar + 1).selected, 1);
    EXPECT_EQ(GetWindowValue(frame, Velkin_hWndChild), reinterpret_cast<intptr_t>(g_secondPage));
    // GetParent gives the owner for a popup and the parent for a child, so this says little
    // without the WS_CHILD check below.
    EXPECT_EQ(GetParent(g_secondPage), frame);
    const LONG style = GetWindowLongA(g_secondPage, GWL_STYLE);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION));
    EXPECT_EQ(GetWindowLongA(firstPage, GWL_STYLE) & WS_VISIBLE, 0);
    RECT place{};
    GetWindowRect(g_secondPage, &place);
    // GetWindowRect answers in screen coordinates; mapping two points turns both corners into
    // client coordinates.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&place), 2);
    // A width of 794 leaves 3 pixels on either side of the 800, and 81 + 490 = 571 ends the page
    // above the status text at y = 585.
    const RECT expected{3, 81, 3 + 794, 81 + 490};
    EXPECT_TRUE(EqualRect(&place, &expected));

    // A toolbar item without a page runs its procedure and leaves the selection alone.
    Click(frame, OnToolbarItem(3));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(Item(frame, kFirstToolbar + 1).selected, 1);
    EXPECT_EQ(Item(frame, kFirstToolbar + 2).selected, 0);
    EXPECT_TRUE(GetWindowLongA(g_secondPage, GWL_STYLE) & WS_VISIBLE);

    // Going back to the first item shows its page and must hide the second one, so that only one
    // page is visible.
    Click(frame, OnToolbarItem(1));
    EXPECT_EQ(g_calls.back(), "first");
    EXPECT_EQ(Item(frame, kFirstToolbar).selected, 1);
    EXPECT_EQ(Item(frame, kFirstToolbar + 1).selected, 0);
    EXPECT_TRUE(GetWindowLongA(firstPage, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(g_secondPage, GWL_STYLE) & WS_VISIBLE, 0);
}

// The record keeps the position of the pressed item, not its identity. Removing "first" moves
// "second" from kFirstToolbar + 1 to kFirstToolbar, so a release over it no longer matches the
// press and neither procedure may run.
TEST_F(PointerTest, AReleaseAfterThePressedItemWasRemovedClicksNothing) {
    HWND frame = PointerFrame();
    AddTestItem(frame, "first", nullptr, &FirstProcedure);
    AddTestItem(frame, "second", nullptr, &SecondProcedure);
    Press(frame, OnToolbarItem(2));
    ASSERT_EQ(Record(frame).pressedItem, kFirstToolbar + 1);
    ASSERT_TRUE(SkinObject()->RemoveToolbarItem(frame, "first"));  // the press now names no item
    Release(frame, OnToolbarItem(1));  // where "second" lies now
    EXPECT_EQ(Record(frame).pressedItem, kNoItem);
    EXPECT_EQ(Record(frame).hoverItem, kFirstToolbar);
    EXPECT_TRUE(g_calls.empty());
}

struct DoubleClickCase {
    const char* where;
    POINT at;
    bool maximized;
    WPARAM posted;  // 0: the previous procedure gets the double-click
};

TEST_F(PointerTest, DoubleClicksInTheBandsMaximiseAndRestore) {
    const DoubleClickCase cases[] = {
        {"banner", kInBanner, false, SC_MAXIMIZE},
        {"caption row", {400, 10}, false, SC_MAXIMIZE},
        {"status text", kOnStatusText, false, SC_MAXIMIZE},
        {"between the bands", kBetweenBands, false, 0},
        {"banner, maximised", kInBanner, true, SC_RESTORE},
    };
    // Each case gets a frame of its own, destroyed at the end, so neither a maximised state nor a
    // count carries over.
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.where);
        HWND frame = PointerFrame();
        if (c.maximized) Zoom(frame);
        Pointer(frame, WM_LBUTTONDBLCLK, c.at, MK_LBUTTON);
        // A double-click is either turned into one command or passed on, never both: with a
        // command posted the previous procedure gets 0 messages, without one it gets 1.
        EXPECT_EQ(skintest::CountReceived(frame, WM_LBUTTONDBLCLK), c.posted ? 0 : 1);
        EXPECT_EQ(AllPostedCommands(frame), c.posted ? 1 : 0);
        EXPECT_EQ(Count(frame, WM_SYSCOMMAND, c.posted), c.posted ? 1 : 0);
        DestroyWindow(frame);
    }
}

TEST_F(PointerTest, WithoutMaximiseButtonsADoubleClickInTheBannerGoesOn) {
    // Attached by hand because the test needs its own settings; messages received while attaching
    // are cleared so that they don't count.
    HWND frame = Keep(skintest::CreateTestWindow(FrameSetup()));
    AttachSettings settings;
    settings.maximizeButton = false;
    ASSERT_TRUE(SkinObject()->AttachWindow(frame, settings));
    skintest::ClearReceived();
    Pointer(frame, WM_LBUTTONDBLCLK, kInBanner, MK_LBUTTON);
    EXPECT_EQ(skintest::CountReceived(frame, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(AllPostedCommands(frame), 0);
}

// Windows reports the second press of a double-click as WM_LBUTTONDBLCLK instead of
// WM_LBUTTONDOWN. The frame records no press for it, so the last release finds nothing to click
// and only the first one posts SC_MINIMIZE.
TEST_F(PointerTest, ADoubleClickOnACaptionButtonActsOnce) {
    HWND frame = PointerFrame();
    // What a double-click makes: press, release, double-click, release.
    Press(frame, kOnMinimize);
    Release(frame, kOnMinimize);
    Pointer(frame, WM_LBUTTONDBLCLK, kOnMinimize, MK_LBUTTON);
    EXPECT_EQ(Record(frame).pressedItem, kNoItem);
    Release(frame, kOnMinimize);
    EXPECT_EQ(skintest::CountReceived(frame, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(PostedCommands(frame, SC_MINIMIZE), 1);
    EXPECT_EQ(AllPostedCommands(frame), 1);
}

struct PressCase {
    const char* where;
    POINT at;
    bool maximized;
    bool drags;  // else the press reaches the previous procedure
};

// Dragging is handed over as a press on a title bar, WM_NCLBUTTONDOWN with HTCAPTION, which
// replaces the client press. A maximised frame isn't dragged, so there the press goes on to the
// previous procedure.
TEST_F(PointerTest, PressesInTheBandsDragTheFrameUnlessItIsMaximised) {
    const PressCase cases[] = {
        {"banner", kInBanner, false, true},
        {"status text", kOnStatusText, false, true},
        {"status band left of the text", {2, 590}, false, true},
        {"between the bands", kBetweenBands, false, false},
        {"banner, maximised", kInBanner, true, false},
        {"status text, maximised", kOnStatusText, true, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.where);
        HWND frame = PointerFrame(c.maximized ? FrameSetup().ShownMaximized() : FrameSetup());
        Press(frame, c.at);
        EXPECT_EQ(Count(frame, WM_NCLBUTTONDOWN, HTCAPTION), c.drags ? 1 : 0);
        EXPECT_EQ(skintest::CountReceived(frame, WM_LBUTTONDOWN), c.drags ? 0 : 1);
        // The drag message has to carry a zero lParam rather than the client point of the press.
        for (const skintest::Received& r : skintest::ReceivedMessages()) {
            if (r.message != WM_NCLBUTTONDOWN) continue;
            EXPECT_EQ(r.lParam, 0);
        }
        DestroyWindow(frame);
    }
}

TEST_F(PointerTest, PointerMovesOverItemsStayWithTheFrameAndLeavingAlwaysGoesOn) {
    HWND frame = PointerFrame();
    AddTestItem(frame, "first");
    AddTestItem(frame, "second");
    // The last four points probe the edges of Close: x = 755 is inside and 754 already belongs to
    // Maximise, while x = 795 and y = 20 are outside, as right and bottom edges don't count.
    const struct {
        POINT at;
        int hover;  // kNoItem: not over a target, the move goes on
    } moves[] = {
        {kOnClose, kClose},          {kOnMaximizeSlot, kMaximize}, {kOnMinimize, kMinimize},
        {kOnMainMenu, kMainMenu},    {kOnHelp, kHelp},             {OnToolbarItem(1), kFirstToolbar},
        {OnToolbarItem(2), kFirstToolbar + 1}, {kInBanner, kNoItem},
        {kBetweenBands, kNoItem},    {kOnStatusText, kNoItem},     {{755, 10}, kClose},
        {{754, 10}, kMaximize},      {{795, 10}, kNoItem},         {{775, 20}, kNoItem},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "(" << m.at.x << ", " << m.at.y << ")");
        skintest::ClearReceived();
        // The moves run in sequence on one frame, so a point off the items also shows that the
        // earlier hover was cleared.
        Pointer(frame, WM_MOUSEMOVE, m.at);
        EXPECT_EQ(Record(frame).hoverItem, m.hover);
        EXPECT_EQ(skintest::CountReceived(frame, WM_MOUSEMOVE), m.hover == kNoItem ? 1 : 0);
        // Tracking is on after a move over no item as well, and the leave message below turns it
        // off.
        EXPECT_EQ(GetWindowValue(frame, Velkin_bTracking), 1);
    }
    // First a leave with Close hovered, then one with nothing hovered and tracking already off;
    // both must reach the previous procedure.
    for (int hoverFirst : {1, 0}) {
        skintest::ClearReceived();
        if (hoverFirst) Pointer(frame, WM_MOUSEMOVE, kOnClose);
        Leave(frame);
        EXPECT_EQ(skintest::CountReceived(frame, WM_MOUSELEAVE), 1);
        EXPECT_EQ(Record(frame).hoverItem, kNoItem);
        EXPECT_EQ(Item(frame, kClose).hover, 0);
        EXPECT_EQ(GetWindowValue(frame, Velkin_bTracking), 0);
    }
    // A held press doesn't keep the leave message back either.
    Press(frame, kOnClose);
    skintest::ClearReceived();
    Leave(frame);
    EXPECT_EQ(skintest::CountReceived(frame, WM_MOUSELEAVE), 1);
}

// The caption-button row (normal, hover or pressed) that the cell of `position` shows in `dc`,
// or -1 when it shows none of them.
int CaptionRowShown(HWND frame, HDC dc, int position) {
    const SkinItem& item = *LookupWindowRecord(frame)->item(position);
    const HDC back = GetFrameSurfaces(frame).back;
    const CaptionColumn column = CaptionColumnOf(item.kind);
    // The order matters if two rows look alike in a cell: the earlier one is reported, normal
    // before hover before pressed.
    for (float row : {kCaptionNormalRow, kCaptionHoverRow, kCaptionPressedRow}) {
        int wrong = 0;
        // Scanning stops after the first line with a mismatch, since one wrong pixel rules the row
        // out. Every second column is enough to tell the rows apart and saves slow GetPixel calls.
        for (int y = item.rect.top; y < item.rect.bottom && !wrong; ++y)
            for (int x = item.rect.left; x < item.rect.right; x += 2) {
                const COLORREF expected =
                    skintest::Over(GetPixel(back, x, y), skintest::SheetPixel(int(column.x) + x - item.rect.left,
                                                                              int(row) + y - item.rect.top));
                // The tolerance of 3 per channel absorbs rounding in the blending.
                if (skintest::ColourDistance(GetPixel(dc, x, y), expected) > 3) ++wrong;
            }
        if (!wrong) return int(row);
    }
    return -1;
}

// Runs on a visible frame and reads its window DC. A test scribbles over the window, sends pointer
// messages and then looks where the scribble is gone: those places were painted, the others were
// left alone.
class PointerOnScreenTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before going on.
        if (HasFatalFailure()) return;
        frame = PointerFrame(FrameSetup().Shown());
        // The first paint and the waiting messages are dealt with now; a late paint would wipe out
        // the scribble and look like a repaint by the pointer.
        UpdateWindow(frame);
        ASSERT_TRUE(Settle(frame));
        screen = GetDC(frame);
    }
    void TearDown() override {
        // The DC is null when SetUp stopped early. It is released before the base fixture tears
        // down.
        if (screen) ReleaseDC(frame, screen);
        PointerTest::TearDown();
    }
    // Paints the whole window in a colour the frame never uses, straight onto the screen.
    void Scribble() {
        const RECT whole{0, 0, 800, 600};
        HBRUSH brush = CreateSolidBrush(kScribble);
        FillRect(screen, &whole, brush);
        DeleteObject(brush);
        // Shows that the window's pixels can be read back at all; GetPixel returns CLR_INVALID for
        // a clipped point, and then Untouched would mean nothing.
        ASSERT_EQ(GetPixel(screen, 400, 300), kScribble);
    }
    bool Untouched(POINT p) { return GetPixel(screen, p.x, p.y) == kScribble; }
    // Compares every third pixel both ways, without tolerance, because the screen should hold a
    // plain copy of the cache.
    bool ShowsCache(int position) {
        const RECT& r = Item(frame, position).rect;
        const HDC cache = GetFrameSurfaces(frame).cache;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3)
                if (GetPixel(screen, x, y) != GetPixel(cache, x, y)) return false;
        return true;
    }

    static constexpr COLORREF kScribble = RGB(255, 0, 255);
    HWND frame = nullptr;
    HDC screen = nullptr;
};

TEST_F(PointerOnScreenTest, HoverAndPressRepaintOnlyTheButtonsThatChange) {
    Scribble();
    Pointer(frame, WM_MOUSEMOVE, kOnClose);
    EXPECT_EQ(CaptionRowShown(frame, screen, kClose), int(kCaptionHoverRow));
    EXPECT_TRUE(ShowsCache(kClose));
    for (POINT other : {kOnMaximizeSlot, kOnMinimize, kInBanner, kBetweenBands, kOnStatusText})
        EXPECT_TRUE(Untouched(other)) << other.x << ", " << other.y;

    // Moving from one button to the next repaints two cells, the one losing the hover and the one
    // gaining it.
    Pointer(frame, WM_MOUSEMOVE, kOnMinimize);
    EXPECT_EQ(CaptionRowShown(frame, screen, kClose), int(kCaptionNormalRow));
    EXPECT_EQ(CaptionRowShown(frame, screen, kMinimize), int(kCaptionHoverRow));
    EXPECT_TRUE(Untouched(kOnMaximizeSlot));
    EXPECT_TRUE(Untouched(kOnMainMenu));

    Pointer(frame, WM_MOUSEMOVE, {716, 12});  // on the same button: nothing is painted
    // Scribbling again after the hover is set makes a needless repaint by the next move visible.
    Scribble();
    Pointer(frame, WM_MOUSEMOVE, kOnMinimize);
    EXPECT_TRUE(Untouched(kOnMinimize));

    Press(frame, kOnMinimize);
    EXPECT_EQ(CaptionRowShown(frame, screen, kMinimize), int(kCaptionPressedRow));
    EXPECT_TRUE(Untouched(kOnClose));
    // Leaving during the press brings back the normal row on the screen, although the press stays
    // recorded.
    Leave(frame);
    EXPECT_EQ(CaptionRowShown(frame, screen, kMinimize), int(kCaptionNormalRow));

    // Nothing was invalidated: after every waiting message the rest is still as scribbled.
    ASSERT_TRUE(Settle(frame));
    RECT dirty{};
    // Passing FALSE only asks for the update region and sends no WM_ERASEBKGND, so the check
    // itself disturbs nothing.
    EXPECT_FALSE(GetUpdateRect(frame, &dirty, FALSE));
    EXPECT_TRUE(Untouched(kOnClose));
    EXPECT_TRUE(Untouched(kBetweenBands));
}

TEST_F(PointerOnScreenTest, AToolbarItemShowsItsHoverBackground) {
    AddTestItem(frame, "first");
    AddTestItem(frame, "second");
    const POINT second = OnToolbarItem(2);
    const POINT beside{second.x - 24, 47};  // in the cell, left of the icon
    // Read before the scribble, as the colour that leaving must bring back.
    const COLORREF plain = GetPixel(screen, beside.x, beside.y);
    Scribble();
    Pointer(frame, WM_MOUSEMOVE, second);
    EXPECT_TRUE(ShowsCache(kFirstToolbar + 1));
    const COLORREF hovered = GetPixel(screen, beside.x, beside.y);
    // Different from the plain colour and from the scribble, so the point was painted and with
    // another background.
    EXPECT_NE(hovered, plain);
    EXPECT_NE(hovered, kScribble);
    EXPECT_TRUE(Untouched(OnToolbarItem(1)));
    Leave(frame);
    EXPECT_EQ(GetPixel(screen, beside.x, beside.y), plain);
}

// Procedures as a program registers them: none or three arguments.
intptr_t Answer() { return 42; }
// Kept one by one because the sum can't show their order: 100, 20 and 3 add up to 123 in any
// arrangement.
uint32_t g_arguments[3];
intptr_t Sum(uint32_t first, uint32_t second, uint32_t third) {
    g_arguments[0] = first, g_arguments[1] = second, g_arguments[2] = third;
    return first + second + third;
}

TEST(InvokeProcedure, PassesTheArgumentsAndReturnsTheResult) {
    EXPECT_EQ(InvokeProcedure(reinterpret_cast<uintptr_t>(&Answer)), 42);
    // A procedure without parameters ignores the three values passed; this works because the
    // caller, not the procedure, removes them.
    EXPECT_EQ(InvokeProcedure(reinterpret_cast<uintptr_t>(&Answer), 7, 8, 9), 42);
    EXPECT_EQ(InvokeProcedure(reinterpret_cast<uintptr_t>(&Sum), 100, 20, 3), 123);
    EXPECT_EQ(g_arguments[0], 100u);
    EXPECT_EQ(g_arguments[1], 20u);
    EXPECT_EQ(g_arguments[2], 3u);
    EXPECT_EQ(InvokeProcedure(reinterpret_cast<uintptr_t>(&Sum)), 0);  // the defaults are zeros
    EXPECT_EQ(InvokeProcedure(0, 1, 2, 3), 0);  // no address: no call
}

}  // namespace
