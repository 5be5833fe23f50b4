/*
 * Tests how a window record joins the engine's list, is found again and leaves it. A window keeps
 * its record's position, counted from 1, in its Velkin_DUIIndex value, and lookup goes by that
 * number, so a removal has to renumber the records behind it. The fixture runs the engine around
 * each test and makes real windows whose procedure drops their record on destruction. The last
 * tests cover style changes and the call to a window's previous procedure.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <vector>

#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/records.h"
#include "skin/state/state.h"

using namespace skin;

namespace {

const char kClassName[] = "SkinStateTestWindow";

// Stands in for the frame procedure's detachment: destroying a window drops its record.
LRESULT CALLBACK DetachingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_DESTROY arrives while the window handle is still valid, so the record can still be found
    // from it.
    if (message == WM_DESTROY) RemoveWindowRecord(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

struct SeenMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure gets no pointer to the test; a test that uses it clears it
// first.
std::vector<SeenMessage> g_seen;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message, wParam, lParam});
    // An unusual result, so that a caller passing it on cannot be confused with one returning a
    // default.
    return 4242;
}

class EngineStateTest : public testing::Test {
protected:
    // The window class is registered once for the whole suite, while engine and windows are made
    // anew for each test.
    static void SetUpTestSuite() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DetachingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassA(&windowClass);
    }
    void SetUp() override { StartSkinEngine(StartPhase::Objects); }
    void TearDown() override {
        // Windows go before the engine, since DetachingProc removes their records from it.
        // IsWindow skips those a test has already destroyed. One test stops the engine itself, so
        // both steps also run with no engine.
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
        StopSkinEngine();
    }

    HWND NewWindow(DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND window = CreateWindowExA(0, kClassName, "t", style, 0, 0, 300, 200, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        windows_.push_back(window);
        return window;
    }

    // The record a first attach builds: caption buttons and the status-text item.
    static std::unique_ptr<WindowRecord> AttachRecord(HWND window) {
        // The record is only built here; it joins the list when the caller moves it into
        // AppendWindowRecord.
        auto record = std::make_unique<WindowRecord>(window);
        AddItem(*record, CaptionButtonItem, CloseButton, 0, 1, 40, 19, "");
        AddItem(*record, CaptionButtonItem, MinimizeButton, 0, 1, 27, 19, "");
        // AddItem returns the new item's position, so statusItem becomes 3 here.
        record->statusItem = AddItem(*record, StatusTextItem, NoCaption, 0, 1, 27, 19, "");
        return record;
    }

    std::vector<HWND> windows_;
};

}  // namespace

// Items are numbered from 1, so position 0 can mean no status item, while hover and press use -1
// for none.
TEST_F(EngineStateTest, ANewRecordHasNoHoverNoPressAndTheFirstToolbarSlot) {
    WindowRecord record(nullptr);
    EXPECT_EQ(record.hoverItem, -1);
    EXPECT_EQ(record.pressedItem, -1);
    EXPECT_EQ(record.nextToolbarX, 5);
    EXPECT_EQ(record.toolbarCount, 0);
    EXPECT_EQ(record.statusItem, 0);
    EXPECT_EQ(record.itemCount(), 0);
    EXPECT_EQ(record.item(0), nullptr);
    EXPECT_EQ(record.item(1), nullptr);
}

TEST_F(EngineStateTest, AddItemAppendsNumberedVisibleItemsWithOwnText) {
    WindowRecord record(nullptr);
    HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    std::string text = "频道";
    EXPECT_EQ(AddItem(record, CaptionButtonItem, CloseButton, 0, 1, 40, 19, ""), 1);
    EXPECT_EQ(AddItem(record, ToolbarItem, NoCaption, 67, 27, 60, 52, text, icon), 2);
    // Changing the source string afterwards shows that the item holds its own copy.
    text = "changed";
    ASSERT_EQ(record.itemCount(), 2);
    const SkinItem& item = *record.item(2);
    EXPECT_EQ(item.index, 2);
    EXPECT_EQ(item.type, ToolbarItem);
    EXPECT_EQ(item.kind, NoCaption);
    EXPECT_EQ(item.text, "频道");
    EXPECT_EQ(item.icon, icon);
    EXPECT_EQ(item.x, 67);
    EXPECT_EQ(item.y, 27);
    EXPECT_EQ(item.width, 60);
    EXPECT_EQ(item.height, 52);
    EXPECT_EQ(item.rect.left, 67);
    EXPECT_EQ(item.rect.top, 27);
    // The rectangle is derived from position and size: 67 + 60 = 127 to the right, 27 + 52 = 79 at
    // the bottom.
    EXPECT_EQ(item.rect.right, 127);
    EXPECT_EQ(item.rect.bottom, 79);
    EXPECT_EQ(item.visible, 1);
    EXPECT_EQ(item.hover + item.pressed + item.selected, 0);
    EXPECT_EQ(item.pageWindow, nullptr);
    EXPECT_EQ(item.callback, 0u);
    EXPECT_EQ(record.item(1)->kind, CloseButton);
    EXPECT_EQ(record.item(1)->index, 1);
}

TEST_F(EngineStateTest, AWindowNeverAttachedReadsZeroEverywhere) {
    HWND window = NewWindow();
    const char* const names[] = {
        Skorvane_WndProc, Velkin_DUIIndex, Velkin_BannerHeight, Velkin_StatusHeight,
        Velkin_MaximizeBox, Velkin_bSizeBox, Velkin_MinWidth, Velkin_MinHeight, Velkin_Maximize,
        Velkin_bMinimize, Velkin_bTracking, Velkin_Event_HelpClick, Velkin_Event_MainMenuClick,
        Velkin_hWndChild, Velkin_nWidth, Velkin_nHeight, VelkinCacheDC, VelkinBackDC,
        VelkinCacheBitmap, VelkinCacheOldBitmap, VelkinBackBitmap, VelkinBackOldBitmap,
        Velkin_WindowType, Velkin_bCheck, Velkin_bTrackMouseEvent, Velkin_DrawState};
    for (const char* name : names) EXPECT_EQ(GetWindowValue(window, name), 0) << name;
    // With another window's record now in the list, an index of 0 must still find nothing rather
    // than the first entry.
    AppendWindowRecord(AttachRecord(NewWindow()));
    EXPECT_EQ(LookupWindowRecord(window), nullptr);
}

TEST_F(EngineStateTest, LookupTakesTheRecordAtTheWindowsIndexOnlyInsideTheList) {
    HWND first = NewWindow(), second = NewWindow();
    EXPECT_EQ(AppendWindowRecord(AttachRecord(first)), 1);
    EXPECT_EQ(AppendWindowRecord(AttachRecord(second)), 2);
    EXPECT_EQ(GetWindowValue(second, Velkin_DUIIndex), 2);
    ASSERT_NE(LookupWindowRecord(second), nullptr);
    EXPECT_EQ(LookupWindowRecord(second)->hwnd, second);
    EXPECT_EQ(LookupWindowRecord(first)->hwnd, first);

    HWND stray = NewWindow();
    // The stray window has no record of its own, just an index written by hand. With two records
    // in the list, 0, -1 and 3 fall outside it, while 1 and 2 find the records of the other
    // windows.
    struct Case { intptr_t index; HWND expected; } cases[] = {
        {0, nullptr}, {-1, nullptr}, {3, nullptr}, {1, first}, {2, second}};
    for (const Case& c : cases) {
        SetWindowValue(stray, Velkin_DUIIndex, c.index);
        WindowRecord* record = LookupWindowRecord(stray);
        EXPECT_EQ(record ? record->hwnd : nullptr, c.expected) << c.index;
    }
    EXPECT_EQ(LookupWindowRecord(nullptr), nullptr);
}

// After the middle record goes, the third window's index must drop from 3 to 2 and the first one's
// stay at 1.
TEST_F(EngineStateTest, DestroyingTheSecondOfThreeRenumbersTheOthers) {
    HWND windows[] = {NewWindow(), NewWindow(), NewWindow()};
    for (HWND window : windows) AppendWindowRecord(AttachRecord(window));
    ASSERT_EQ(Engine()->windowList.size(), 3);

    // DestroyWindow sends WM_DESTROY before it returns, so the record is already gone on the next
    // line.
    DestroyWindow(windows[1]);

    EXPECT_EQ(Engine()->windowList.size(), 2);
    EXPECT_EQ(GetWindowValue(windows[0], Velkin_DUIIndex), 1);
    EXPECT_EQ(GetWindowValue(windows[2], Velkin_DUIIndex), 2);
    ASSERT_NE(LookupWindowRecord(windows[2]), nullptr);
    EXPECT_EQ(LookupWindowRecord(windows[2])->hwnd, windows[2]);
    // Close, minimise and status text: the record moved up with its items intact.
    EXPECT_EQ(LookupWindowRecord(windows[2])->itemCount(), 3);
    EXPECT_EQ(LookupWindowRecord(windows[0])->hwnd, windows[0]);
    EXPECT_EQ(Engine()->windowList.at(1)->hwnd, windows[0]);
    EXPECT_EQ(Engine()->windowList.at(2)->hwnd, windows[2]);
}

TEST_F(EngineStateTest, ARemovedWindowNoLongerFindsARecord) {
    HWND first = NewWindow(), second = NewWindow();
    AppendWindowRecord(AttachRecord(first));
    AppendWindowRecord(AttachRecord(second));
    // The record is removed while the window lives on, so its index can be read back as 0.
    EXPECT_TRUE(RemoveWindowRecord(first));
    EXPECT_EQ(LookupWindowRecord(first), nullptr);
    EXPECT_EQ(GetWindowValue(first, Velkin_DUIIndex), 0);
    EXPECT_EQ(LookupWindowRecord(second)->hwnd, second);
    // A second removal, or one for a window never attached, reports false and leaves the list as
    // it was.
    EXPECT_FALSE(RemoveWindowRecord(first));
    EXPECT_FALSE(RemoveWindowRecord(NewWindow()));
    EXPECT_EQ(Engine()->windowList.size(), 1);
}

TEST_F(EngineStateTest, WithoutARunningEngineNothingIsAttached) {
    HWND window = NewWindow();
    AppendWindowRecord(AttachRecord(window));
    StopSkinEngine();
    EXPECT_EQ(Engine(), nullptr);
    EXPECT_EQ(LookupWindowRecord(window), nullptr);
    // Positions start at 1, so 0 tells the caller that nothing was attached.
    EXPECT_EQ(AppendWindowRecord(AttachRecord(window)), 0);
    EXPECT_FALSE(RemoveWindowRecord(window));
}

// The result compares the style before and after the whole change, not the bits asked for:
// removing WS_THICKFRAME and adding it again in one call counts as no change.
TEST_F(EngineStateTest, ChangeWindowStyleReportsWhetherTheStyleChanged) {
    const LONG base = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    struct Case { const char* name; LONG remove; LONG add; bool changed; LONG after; } cases[] = {
        {"nothing asked", 0, 0, false, base},
        {"remove a bit it lacks", WS_MAXIMIZEBOX, 0, false, base},
        {"add a bit it has", 0, WS_SYSMENU, false, base},
        {"remove and re-add the same bit", WS_THICKFRAME, WS_THICKFRAME, false, base},
        {"strip the caption", WS_CAPTION, WS_SYSMENU, true, (base & ~WS_CAPTION) | WS_SYSMENU},
        {"add the minimize box", 0, WS_MINIMIZEBOX, true, base | WS_MINIMIZEBOX},
    };
    for (const Case& c : cases) {
        HWND window = NewWindow(WS_OVERLAPPED);
        SetWindowLongA(window, GWL_STYLE, base);
        // The system may keep style bits of its own, such as WS_CLIPSIBLINGS on a top-level
        // window, so the style is read back instead of taken as `base`.
        const LONG before = GetWindowLongA(window, GWL_STYLE);
        EXPECT_EQ(ChangeWindowStyle(window, c.remove, c.add), c.changed) << c.name;
        // Bits outside `base` must survive untouched; those inside it must match the case.
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), (before & ~base) | c.after) << c.name;
    }
}

TEST_F(EngineStateTest, CallPreviousProcPassesEverythingOnAndReturnsItsResult) {
    HWND window = NewWindow();
    // Messages seen by an earlier test would otherwise still be in the list.
    g_seen.clear();
    EXPECT_EQ(CallPreviousProc(window, WM_USER + 1, 1, 2), 0);  // no previous procedure yet
    EXPECT_TRUE(g_seen.empty());
    // Only the stored value is set; the window's real procedure stays DetachingProc, so nothing
    // but CallPreviousProc reaches RecordingProc.
    SetWindowValue(window, Skorvane_WndProc, reinterpret_cast<intptr_t>(&RecordingProc));
    // All bits set but the lowest: in a 64-bit build a cut to 32 bits on the way would show. The
    // -3 below does the same for the sign of lParam.
    const WPARAM wide = static_cast<WPARAM>(~uintptr_t(0) - 1);
    EXPECT_EQ(CallPreviousProc(window, WM_USER + 7, wide, -3), 4242);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(g_seen[0].message, UINT(WM_USER + 7));
    EXPECT_EQ(g_seen[0].wParam, wide);
    EXPECT_EQ(g_seen[0].lParam, -3);
}
