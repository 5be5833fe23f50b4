// MainWindow driven in-process through the form runtime: layout, tray icon and menu bar; and,
// skinned, the records the skin engine keeps for its caption buttons, status text and channels.
#include "main/main_window.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/assets.h"
#include "main/channels.h"
#include "main/commands.h"
#include "main/portal.h"
#include "main/program_state.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
#include "skin/paint/frame_metrics.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/halo_text.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "lumora_settings.h"
#include "tests/support/portal_client.h"
#include "tests/unit/browser_standin.h"
#include "tests/unit/skinned_main_window.h"
#include "tests/unit/skin_pixels.h"

namespace {

using testsupport::InitializeRuntimeOnce;
using testsupport::SkinnedMainWindowInProcess;

// The box leaves the frame's 3-pixel left and right sizing edges free, at every scale.
TEST(BrowserBoxPlace, FollowsTheClientSizeAndScaleAndClampsAtZero) {
    struct Case { int w, h, dpi; RECT place; } cases[] = {
        {744, 484, 96, {3, 81, 741, 455}},   // the design size's client area
        {1000, 700, 96, {3, 81, 997, 671}},
        {7, 111, 96, {3, 81, 4, 82}},        // one pixel each way
        {6, 110, 96, {3, 81, 3, 81}},        // nothing left
        {1, 50, 96, {3, 81, 3, 81}},         // too small: clamped, never negative
        {1140, 825, 144, {5, 122, 1135, 781}},  // 150 %: 5, 122 and 44 (4.5, 121.5, 43.5 rounded up)
        {1520, 1100, 192, {6, 162, 1514, 1042}},  // 200 %: everything doubled
        {9, 166, 144, {5, 122, 5, 122}},       // nothing left at 150 %
    };
    for (const Case& c : cases) {
        RECT r = lumora::BrowserBoxPlace(c.w, c.h, platform::DpiScale(c.dpi));
        EXPECT_EQ(r.left, c.place.left);
        EXPECT_EQ(r.top, c.place.top);
        EXPECT_EQ(r.right, c.place.right) << c.w << " x " << c.h;
        EXPECT_EQ(r.bottom, c.place.bottom) << c.w << " x " << c.h;
    }
}

TEST(TrayIconKinds, MapPointerActions) {
    struct Case { UINT message; int kind; } cases[] = {
        {WM_LBUTTONUP, 1}, {WM_LBUTTONDBLCLK, 2}, {WM_RBUTTONUP, 3}, {WM_CONTEXTMENU, 3},
        {WM_LBUTTONDOWN, 0}, {WM_MOUSEMOVE, 0}, {WM_RBUTTONDOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::TrayIcon::KindOf(c.message), c.kind) << c.message;
}

// Without a portal OnCreated stops after the fetch, so the window stays as its form describes.
class MainWindowInProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitializeRuntimeOnce();
        testsupport::PortalReset();
        testsupport::PortalKnobs(R"({"refuse":true})");
        lumora::CreateProgramState();
        ASSERT_TRUE(lumora::LoadMainWindow());
    }
    static void TearDownTestSuite() {
        if (lumora::MainWindow()) lumora::MainWindow()->Destroy();
        lumora::ReleaseProgramState();
        testsupport::PortalReset();
    }
    platform::Form& window() { return *lumora::MainWindow(); }
    void SendTray(UINT pointerMessage) {
        SendMessageA(window().hwnd(), platform::TrayIcon::kCallbackMessage, 1, pointerMessage);
    }
};

TEST_F(MainWindowInProcess, ShowsTheFileMenuOnItsBarWhenNotSetUp) {
    HMENU bar = GetMenu(window().hwnd());
    ASSERT_TRUE(bar);
    char text[32] = {};
    GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "文件");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 7);  // 访问主页 … 最小化
    EXPECT_TRUE(window().Get<platform::BrowserBox>("超文本浏览框1")->Address().empty());
}

TEST_F(MainWindowInProcess, ThePictureBoxPlaysTheBannerAnimation) {
    auto* picture = window().Get<platform::PictureBox>("图片框1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ImageSize().cx, 88);
    EXPECT_EQ(picture->ImageSize().cy, 31);
    EXPECT_EQ(picture->FrameCount(), 52u);
    EXPECT_TRUE(picture->IsVisible());
}

TEST_F(MainWindowInProcess, LaysOutTheBrowserBoxOnEveryResize) {
    for (SIZE client : {SIZE{700, 400}, SIZE{300, 200}, SIZE{90, 60}}) {
        RECT frame{0, 0, client.cx, client.cy};
        AdjustWindowRect(&frame, GetWindowLongA(window().hwnd(), GWL_STYLE), TRUE);
        SetWindowPos(window().hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        SIZE actual = window().ClientSize();
        RECT expected = lumora::BrowserBoxPlace(actual.cx, actual.cy, platform::DpiScale());
        RECT place = window().Get<platform::BrowserBox>("超文本浏览框1")->Place();
        EXPECT_EQ(place.left, 3);
        EXPECT_EQ(place.top, 81);
        EXPECT_EQ(place.right, expected.right) << actual.cx << " x " << actual.cy;
        EXPECT_EQ(place.bottom, expected.bottom) << actual.cx << " x " << actual.cy;
    }
}

TEST_F(MainWindowInProcess, TheTrayIconIsReplacedInPlace) {
    ASSERT_TRUE(window().trayIcon().IsShown()) << "installed at the first size change";
    HICON before = window().trayIcon().Picture();
    lumora::InstallTrayIcon();
    EXPECT_TRUE(window().trayIcon().IsShown());
    EXPECT_NE(window().trayIcon().Picture(), before) << "a new picture handle for the same icon";
}

// Hidden, or minimised by its minimise button: only a double-click brings the window back, in
// front of another, and restored.
TEST_F(MainWindowInProcess, OnlyADoubleClickOnTheTrayIconBringsTheWindowBack) {
    platform::Form& form = window();
    struct Case {
        const char* name;
        void (*away)(platform::Form&);
    } cases[] = {
        {"hidden", [](platform::Form& f) { f.SetVisible(false); }},
        {"minimised", [](platform::Form& f) { SendMessageA(f.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr);
        ASSERT_TRUE(other);
        SetForegroundWindow(other);
        c.away(form);
        const bool wasIconic = IsIconic(form.hwnd()) != FALSE;
        SendTray(WM_LBUTTONUP);
        SendTray(WM_RBUTTONUP);
        SendTray(WM_CONTEXTMENU);
        EXPECT_EQ(IsIconic(form.hwnd()) != FALSE, wasIconic) << "came back without the double-click";
        EXPECT_NE(GetForegroundWindow(), form.hwnd());
        SendTray(WM_LBUTTONDBLCLK);
        EXPECT_TRUE(form.IsVisible());
        EXPECT_FALSE(IsIconic(form.hwnd())) << "visible in name, still minimised";
        EXPECT_EQ(GetForegroundWindow(), form.hwnd()) << "not brought to the front";
        EXPECT_TRUE(form.trayIcon().IsShown());
        DestroyWindow(other);
    }
}

// Whether the shell holds the window's icon: modifying one it does not hold fails.
bool ShellHoldsIcon(HWND owner) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    strcpy(data.szTip, "Lumora影视");
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// The shell forgets every icon when Explorer restarts.
void ShellForgetsIcon(HWND owner) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

TEST_F(MainWindowInProcess, ARestartedShellGetsTheTrayIconBackAsItWas) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    HWND hwnd = window().hwnd();
    struct Case {
        const char* what;
        bool shown;  // the icon's state before the restart
    } cases[] = {{"minimised to the tray", true}, {"no icon", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumora::InstallTrayIcon();
        if (c.shown) {
            HMENU file = GetSubMenu(GetMenu(hwnd), 0);
            char text[32] = {};
            GetMenuStringA(file, 6, text, sizeof text, MF_BYPOSITION);
            ASSERT_STREQ(text, "最小化");
            SendMessageA(hwnd, WM_COMMAND, GetMenuItemID(file, 6), 0);
            ASSERT_FALSE(window().IsVisible());
        } else {
            window().trayIcon().Remove();
            window().SetVisible(false);
        }
        ShellForgetsIcon(hwnd);
        ASSERT_FALSE(ShellHoldsIcon(hwnd));
        SendMessageA(hwnd, taskbarCreated, 0, 0);
        EXPECT_EQ(ShellHoldsIcon(hwnd), c.shown);
        EXPECT_EQ(window().trayIcon().IsShown(), c.shown);
        EXPECT_FALSE(window().IsVisible()) << "the restart does not show the window";
    }
    lumora::InstallTrayIcon();
    window().SetVisible(true);
}

// The colour and mask bits of an icon, as 32-bit rows, for comparing two icons' pictures.
std::vector<uint32_t> IconBits(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {};
    std::vector<uint32_t> bits;
    HDC screen = GetDC(nullptr);
    for (HBITMAP part : {info.hbmColor, info.hbmMask}) {
        BITMAP shape{};
        if (!part || !GetObjectA(part, sizeof shape, &shape)) continue;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = shape.bmWidth;
        format.bmiHeader.biHeight = -shape.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> rows(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
        GetDIBits(screen, part, 0, shape.bmHeight, rows.data(), &format, DIB_RGB_COLORS);
        bits.insert(bits.end(), rows.begin(), rows.end());
        DeleteObject(part);
    }
    ReleaseDC(nullptr, screen);
    return bits;
}

TEST_F(MainWindowInProcess, TheWindowClassShowsTheProgramsOwnIcon) {
    struct Case {
        const char* what;
        int index, metricX, metricY;
    } cases[] = {{"big", GCLP_HICON, SM_CXICON, SM_CYICON}, {"small", GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cx = GetSystemMetrics(c.metricX), cy = GetSystemMetrics(c.metricY);
        auto load = [&](HINSTANCE module, LPCSTR id) {
            return static_cast<HICON>(LoadImageA(module, id, IMAGE_ICON, cx, cy, LR_SHARED));
        };
        const auto classIcon = IconBits(reinterpret_cast<HICON>(GetClassLongPtrA(window().hwnd(), c.index)));
        const auto own = IconBits(load(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(platform::kProgramIconId)));
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(classIcon, own);
        EXPECT_NE(classIcon, IconBits(load(nullptr, IDI_APPLICATION)));
    }
}

TEST_F(MainWindowInProcess, HidingTheFileMenuTakesItOffTheBarButKeepsItsPopup) {
    window().menu().SetTopItemVisible(lumora::kFileMenuTopIndex, false);
    EXPECT_EQ(GetMenu(window().hwnd()), nullptr);
    EXPECT_FALSE(window().menu().IsTopItemVisible(lumora::kFileMenuTopIndex));
    window().menu().SetTopItemVisible(lumora::kFileMenuTopIndex, true);
    EXPECT_NE(GetMenu(window().hwnd()), nullptr);
}

// Every item of the "文件" menu as the window's menu holds it, and what each browser command
// starts: the browser at its fixed path, quoted, with the page's address after it.
TEST_F(MainWindowInProcess, TheFileMenuItemsAndTheBrowserTheyStart) {
    testsupport::BrowserStandIn browser;
    ASSERT_TRUE(browser.ready());
    const std::wstring quotedBrowser = L"\"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\" ";
    const auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
    struct Row {
        int position, subPosition;  // subPosition -1: an item of the menu itself
        const wchar_t* text;
        std::wstring browserArguments;  // empty: not a browser command
    } rows[] = {
        {0, -1, L"访问主页", wide(lumora::PortalHost())},
        {1, -1, L"新版本下载", wide(LUMORA_DOWNLOAD_PAGE)},
        {2, -1, L"自动升级", L""},
        {3, -1, L"关于我们", L""},
        {4, -1, L"Halvik推介", L""},
        {4, 0, L"Halvik高清", L""},
        {4, 1, L"音乐在线", wide(lumora::PortalHost() + "/tv")},
        {4, 2, L"电视节目预告", wide(LUMORA_TV_LISTINGS_PAGE)},
        {5, -1, L"总是在最前", L""},
        {6, -1, L"最小化", L""},
    };
    HMENU bar = GetMenu(window().hwnd());
    ASSERT_NE(bar, nullptr);
    wchar_t text[64] = {};
    GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"文件");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 7);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "item " << row.position << "." << row.subPosition);
        HMENU menu = row.subPosition < 0 ? file : GetSubMenu(file, row.position);
        ASSERT_NE(menu, nullptr);
        const int position = row.subPosition < 0 ? row.position : row.subPosition;
        text[0] = 0;
        GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, row.text);
        if (row.browserArguments.empty()) continue;
        browser.Forget();
        SendMessageW(window().hwnd(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, position), 0), 0);
        EXPECT_EQ(browser.AwaitCommandLine(), quotedBrowser + row.browserArguments);
    }
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 4)), 3);
}

TEST(ChannelTable, LabelsPagesAndIconsInBarOrder) {
    struct Row { const char* label; const char* path; int size, bitsPerPixel; unsigned long bytes; } rows[] = {
        {"奇艺高清", "/ttv/qiyi.html", 64, 8, 5694},    {"PPS", "/ttv/pps.htm", 32, 24, 3262},
        {"在线音乐", "/ttv/music.html", 64, 24, 12862}, {"高清电影", "/TTV/sopcast.html", 64, 24, 12862},
        {"PPTV", "/ttv/pptv.html", 32, 24, 3262},       {"体育直播", "/ttv/typd.html", 32, 32, 4286},
        {"UUSEE", "/ttv/uus.html", 32, 32, 4286},       {"沸点直播", "/ttv/pipi.html", 32, 32, 4286},
        {"天翼网视", "/ttv/kan1.html", 32, 32, 4286},   {"在线电视", "/tv", 32, 32, 4286},
        {"Lumora首页", "/ttv/ty.htm", 32, 32, 4286},    {"首页目录", "/ttv/ty.htm", 32, 32, 4286},
    };
    ASSERT_EQ(std::size(rows), lumora::kChannelCount);
    std::set<std::string> pictures;
    for (size_t i = 0; i < lumora::kChannelCount; ++i) {
        const lumora::ChannelItem& channel = lumora::kChannels[i];
        const Row& row = rows[i];
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(channel.label, row.label);
        EXPECT_STREQ(channel.pagePath, row.path);
        // The 100 % image first, as its own .ico file of `row.bytes` holds it (22 bytes of header
        // and directory, then the image), then one 32-bit image for each of 125, 150, 175, 200 %.
        const unsigned char* ico = channel.icon;
        auto u16 = [ico](size_t at) { return ico[at] | ico[at + 1] << 8; };
        auto u32 = [&](size_t at) { return static_cast<unsigned long>(u16(at) | u16(at + 2) << 16); };
        EXPECT_EQ(u16(2), 1);  // an icon file
        ASSERT_EQ(u16(4), 5);  // with five images
        EXPECT_EQ(ico[6], row.size);
        EXPECT_EQ(ico[7], row.size);
        EXPECT_EQ(u32(6 + 8), row.bytes - 22) << "the 100 % image's bytes";
        unsigned long header = u32(18);
        ASSERT_LT(header + 16, channel.iconSize);
        EXPECT_EQ(u32(header + 4), static_cast<unsigned long>(row.size));
        EXPECT_EQ(u32(header + 8), static_cast<unsigned long>(2 * row.size)) << "colour and mask halves";
        EXPECT_EQ(u16(header + 14), row.bitsPerPixel);
        const int scaledSizes[] = {40, 48, 56, 64};
        for (int k = 0; k < 4; ++k) {
            const size_t entry = 6 + 16 * (k + 1);
            EXPECT_EQ(ico[entry], scaledSizes[k]);
            const unsigned long image = u32(entry + 12);
            ASSERT_LT(image + 16, channel.iconSize);
            EXPECT_EQ(u32(image + 4), static_cast<unsigned long>(scaledSizes[k]));
            EXPECT_EQ(u16(image + 14), 32);
        }
        pictures.insert(std::string(reinterpret_cast<const char*>(ico + header), row.bytes - 22));
    }
    EXPECT_EQ(pictures.size(), lumora::kChannelCount) << "twelve different pictures";
    // Lumora首页 shows the tray icon's picture at 100 %.
    const unsigned char* home = lumora::kChannels[10].icon;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(home + (home[18] | home[19] << 8)), kTrayIconIco_size - 22),
              std::string(reinterpret_cast<const char*>(kTrayIconIco + 22), kTrayIconIco_size - 22));
}

// The image a toolbar item takes from a channel's file at each scale: the first at 100 %, else
// the narrowest at least 32 px times the scale (the later of two as wide), else the widest.
TEST(ChannelTable, EachScaleTakesTheImageDrawnForIt) {
    const skin::ByteSpan file(kChannelIcon_hd_badge, kChannelIcon_hd_badge_size);  // 64 (8-bit), 40, 48, 56, 64
    const struct {
        int dpi, width;
    } cases[] = {
        {96, 32},   // the 100 % image at the system's icon size
        {100, 40},  // 33 px wanted: scaled down from 40 rather than up from 32
        {120, 40}, {144, 48}, {168, 56}, {192, 64},
        {288, 64},  // beyond 200 %: the widest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const platform::UniqueIcon icon = skin::IconForScale(file, 32, platform::DpiScale(c.dpi));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.get(), &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_EQ(colour.bmWidth, c.width);
    }
}

// The tray icon's picture before and after each size change the main window handles.
struct TrayPictures {
    static inline std::vector<std::pair<HICON, HICON>> around;
    static inline HICON before = nullptr;
    static bool IsMainWindowSize(int code, HWND window, UINT message) {
        return code == HC_ACTION && message == WM_SIZE && lumora::MainWindow() && window == lumora::MainWindow()->hwnd();
    }
    static LRESULT CALLBACK Before(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (IsMainWindowSize(code, sent->hwnd, sent->message)) before = lumora::MainWindow()->trayIcon().Picture();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK After(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (IsMainWindowSize(code, sent->hwnd, sent->message))
            around.emplace_back(before, lumora::MainWindow()->trayIcon().Picture());
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// Setting the icon costs the shell a round trip: the skinned start, whose frame changes the
// window's size more than once, sets it at the first size change only; a later change sets it
// again.
TEST(MainWindowStart, SetsTheTrayIconOnceWhileTheWindowIsBuilt) {
    TrayPictures::around.clear();
    const DWORD thread = GetCurrentThreadId();
    HHOOK before = SetWindowsHookExW(WH_CALLWNDPROC, TrayPictures::Before, nullptr, thread);
    HHOOK after = SetWindowsHookExW(WH_CALLWNDPROCRET, TrayPictures::After, nullptr, thread);
    ASSERT_TRUE(before && after);
    testsupport::StartMainWindowInProcess();
    UnhookWindowsHookEx(before);
    UnhookWindowsHookEx(after);
    ASSERT_TRUE(lumora::MainWindow());
    HWND window = lumora::MainWindow()->hwnd();
    const HICON picture = lumora::MainWindow()->trayIcon().Picture();
    EXPECT_TRUE(picture);
    EXPECT_TRUE(skin::LookupWindowRecord(window)) << "skinned";
    int handledWithIcon = 0;
    for (const auto& [was, is] : TrayPictures::around) {
        if (!was) continue;  // before the form's handler had set it
        ++handledWithIcon;
        EXPECT_EQ(is, was) << "set again during the start";
    }
    EXPECT_GE(handledWithIcon, 1) << "no size change after the first one: nothing shown by this test";
    RECT place{};
    GetWindowRect(window, &place);
    SetWindowPos(window, nullptr, 0, 0, place.right - place.left + 40, place.bottom - place.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_NE(lumora::MainWindow()->trayIcon().Picture(), picture) << "a size change after the start";
    DestroyWindow(window);
    testsupport::EndMainProgramInProcess();
    testsupport::PortalReset();
}

TEST_F(SkinnedMainWindowInProcess, HasTheCaptionButtonsStatusTextAndHandlers) {
    ASSERT_TRUE(skin::LookupWindowRecord(hwnd()));
    const skin::CaptionKind buttons[] = {skin::CloseButton,    skin::MaximizeButton, skin::RestoreButton,
                                         skin::MinimizeButton, skin::MainMenuButton, skin::HelpButton};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const skin::SkinItem& item = *record().item(static_cast<int32_t>(i + 1));
        EXPECT_EQ(item.type, skin::CaptionButtonItem) << i;
        EXPECT_EQ(item.kind, buttons[i]) << i;
    }
    const skin::SkinItem* status = record().item(record().statusItem);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Lumora影视：为你提供方便");
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_Event_MainMenuClick),
              reinterpret_cast<intptr_t>(&lumora::ShowFileMenu));
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_Event_HelpClick),
              reinterpret_cast<intptr_t>(&lumora::ShowVersionBox));
    // The defaults: banner 80, status strip 26, resizable down to 150 x 100.
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_BannerHeight), 80);
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_StatusHeight), 26);
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_bSizeBox), 1);
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_MinWidth), 150);
    EXPECT_EQ(skin::GetWindowValue(hwnd(), skin::Velkin_MinHeight), 100);
    EXPECT_EQ(GetMenu(hwnd()), nullptr);
}

TEST_F(SkinnedMainWindowInProcess, TheChannelBarHoldsTheTableWithTheStartChannelSelected) {
    std::vector<const skin::SkinItem*> toolbar;
    for (const skin::SkinItem& item : record().items)
        if (item.type == skin::ToolbarItem) toolbar.push_back(&item);
    ASSERT_EQ(toolbar.size(), lumora::kChannelCount);
    for (size_t i = 0; i < toolbar.size(); ++i) {
        const skin::SkinItem& item = *toolbar[i];
        SCOPED_TRACE(item.text);
        EXPECT_EQ(item.text, lumora::kChannels[i].label);
        EXPECT_EQ(item.x, 5 + 62 * static_cast<int>(i));
        EXPECT_EQ(item.y, 27);
        EXPECT_EQ(item.pageWindow, nullptr);
        EXPECT_EQ(item.callback, reinterpret_cast<uintptr_t>(lumora::kSelectChannel[i]));
        EXPECT_EQ(item.selected, item.text == "首页目录" ? 1 : 0);
    }
    EXPECT_EQ(lumora::MainBrowserBox()->Address(), lumora::PortalAddress("/ttv/ty.htm"));
}

TEST_F(SkinnedMainWindowInProcess, ComesUpWithThePictureAWholeCompositionDraws) {
    // The set-up composes the frame once, after the bar and the start channel: its picture is
    // the one composing the frame now draws, every channel and the selection in it.
    const skin::FrameSurfaces surfaces = skin::GetFrameSurfaces(hwnd());
    ASSERT_TRUE(surfaces.cache && surfaces.back);
    RECT window{};
    GetWindowRect(hwnd(), &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    const auto snapshot = [&] {
        auto canvas = std::make_unique<skintest::PixelCanvas>(width, height, RGB(0, 0, 0));
        BitBlt(canvas->dc(), 0, 0, width, height, surfaces.cache, 0, 0, SRCCOPY);
        return canvas;
    };
    const auto shown = snapshot();
    skin::PaintFrame(hwnd(), 1);
    const auto composed = snapshot();
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) differing += shown->At(x, y) != composed->At(x, y);
    EXPECT_EQ(differing, 0);
    const skin::SkinItem& start = *record().item(record().itemCount());
    ASSERT_EQ(start.text, "首页目录");
    const POINT margin{start.x + 4, start.y + 20};  // its background only, no icon or text
    EXPECT_NE(shown->At(margin.x, margin.y), GetPixel(surfaces.back, margin.x, margin.y)) << "drawn selected";
}

TEST_F(SkinnedMainWindowInProcess, EveryChannelLabelShowsWholeOnItsItem) {
    // Each label as the frame shows it against the same label written alone: as wide and as
    // tall, so neither wrapped nor cut, and no further out than the gaps beside its item.
    struct Ink {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        void Add(int x, int y) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    };
    const skin::FrameSurfaces surfaces = skin::GetFrameSurfaces(hwnd());
    ASSERT_TRUE(surfaces.cache && surfaces.back);
    const skin::EngineState* engine = skin::Engine();
    ASSERT_TRUE(engine);
    int compared = 0;
    for (const skin::SkinItem& item : record().items) {
        // A selected or hovered item's background is not the back surface's.
        if (item.type != skin::ToolbarItem || item.selected || item.hover) continue;
        SCOPED_TRACE(item.text);
        constexpr COLORREF kGround = RGB(40, 80, 120);
        skintest::PixelCanvas canvas(200, 40, kGround);
        {
            const skin::OwnedGraphics graphics = skin::GraphicsFromDC(canvas.dc());
            skin::DrawHaloText(graphics.get(), item.text, engine->resources.ItemFont.get(), 20, 10, 0, 0,
                               nullptr);
        }
        Ink alone, shown;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.At(x, y) != kGround) alone.Add(x, y);
        const int bottom = item.y + item.height;
        for (int y = bottom - 17; y <= bottom; ++y)
            for (int x = item.x - 1; x <= item.x + item.width; ++x)
                if (GetPixel(surfaces.cache, x, y) != GetPixel(surfaces.back, x, y)) shown.Add(x, y);
        ASSERT_GE(alone.right, 0);
        EXPECT_EQ(shown.right - shown.left, alone.right - alone.left);
        EXPECT_EQ(shown.bottom - shown.top, alone.bottom - alone.top);
        ++compared;
    }
    EXPECT_GE(compared, 10);  // "Lumora首页" among them
}

TEST_F(SkinnedMainWindowInProcess, EachChannelClickLoadsItsRowsPage) {
    const std::string home = lumora::PortalAddress("/ttv/ty.htm");
    lumora::MainBrowserBox()->SetAddress("about:blank");  // so that a load of the home page shows
    Click(12);  // the selected item: no click
    EXPECT_EQ(lumora::MainBrowserBox()->Address(), "about:blank");
    EXPECT_TRUE(lumora::MainPictureBox()->IsVisible());
    for (int row = 1; row <= 11; ++row) {
        SCOPED_TRACE(lumora::kChannels[row - 1].label);
        lumora::MainBrowserBox()->SetAddress("about:blank");
        Click(row);
        EXPECT_EQ(lumora::MainBrowserBox()->Address(), lumora::PortalAddress(lumora::kChannels[row - 1].pagePath));
        EXPECT_FALSE(lumora::MainPictureBox()->IsVisible());
    }
    EXPECT_EQ(record().item(record().itemCount())->selected, 1) << "the selection never moves";
}

// Moved to a monitor at 150 % and back: each time the window takes the suggested rectangle, and
// the frame, the channel bar (with its icons' images for the scale), the browser box and the
// picture box are laid out at the new scale.
TEST_F(SkinnedMainWindowInProcess, AWmDpiChangedTakesTheSuggestedRectangleAndLaysOutAtTheNewScale) {
    RECT before{};
    GetWindowRect(hwnd(), &before);
    RECT onTheOther{60, 40, 60 + 1140, 40 + 825};
    // The first channel's icon: at 150 % its 48-px image, drawn for the scale; at 100 % its first
    // (64-px) image made at the system's icon size, 32 px, as always.
    const struct {
        int dpi;
        RECT suggested;
        int iconWidth;
    } moves[] = {{144, onTheOther, 48}, {96, before, 32}};
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << move.dpi << " DPI");
        const platform::DpiScale s(move.dpi);
        RECT suggested = move.suggested;
        SendMessageA(hwnd(), WM_DPICHANGED, MAKEWPARAM(move.dpi, move.dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT now{};
        GetWindowRect(hwnd(), &now);
        EXPECT_TRUE(EqualRect(&now, &move.suggested));
        EXPECT_EQ(lumora::MainWindow()->scale(), s);
        EXPECT_EQ(skin::ReadFrameMetrics(hwnd()).bannerHeight, s(80));
        const RECT firstChannel = record().item(8)->rect;  // after the six buttons, restore and the status
        EXPECT_EQ(firstChannel.left, s(5));
        EXPECT_EQ(firstChannel.top, s(27));
        EXPECT_EQ(firstChannel.right - firstChannel.left, s(60));
        EXPECT_EQ(firstChannel.bottom - firstChannel.top, s(52));
        ICONINFO icon{};
        ASSERT_TRUE(GetIconInfo(record().item(8)->icon, &icon));
        BITMAP colour{};
        GetObjectW(icon.hbmColor ? icon.hbmColor : icon.hbmMask, sizeof colour, &colour);
        if (icon.hbmColor) DeleteObject(icon.hbmColor);
        DeleteObject(icon.hbmMask);
        EXPECT_EQ(colour.bmWidth, move.iconWidth) << "the image drawn for the scale";
        const SIZE client = lumora::MainWindow()->ClientSize();
        const RECT expected = lumora::BrowserBoxPlace(client.cx, client.cy, s);
        const RECT browser = lumora::MainBrowserBox()->Place();
        EXPECT_TRUE(EqualRect(&browser, &expected));
        const RECT picture = lumora::MainPictureBox()->Place();
        const RECT scaledPicture{s(3), s(81), s(3) + s(190), s(81) + s(55)};
        EXPECT_TRUE(EqualRect(&picture, &scaledPicture));
    }
}

}  // namespace
