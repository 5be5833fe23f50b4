// MainWindow driven in-process through the form runtime: layout, tray icon and menu bar.
#include "main/main_window.h"

#include <gtest/gtest.h>

#include "main/commands.h"
#include "main/program_state.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
#include "tests/support/portal_client.h"

namespace {

TEST(BrowserBoxPlace, FollowsTheClientSizeAndClampsAtZero) {
    struct Case { int w, h; RECT place; } cases[] = {
        {744, 484, {2, 81, 744, 455}},   // the design size's client area
        {1000, 700, {2, 81, 1000, 671}},
        {3, 111, {2, 81, 3, 82}},        // one pixel each way
        {2, 110, {2, 81, 2, 81}},        // nothing left
        {1, 50, {2, 81, 2, 81}},         // too small: clamped, never negative
    };
    for (const Case& c : cases) {
        RECT r = lumora::BrowserBoxPlace(c.w, c.h);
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
        platform::InitializeRuntime();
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
        RECT expected = lumora::BrowserBoxPlace(actual.cx, actual.cy);
        RECT place = window().Get<platform::BrowserBox>("超文本浏览框1")->Place();
        EXPECT_EQ(place.left, 2);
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

TEST_F(MainWindowInProcess, OnlyADoubleClickOnTheTrayIconShowsTheHiddenWindow) {
    window().SetVisible(false);
    SendTray(WM_LBUTTONUP);
    SendTray(WM_RBUTTONUP);
    SendTray(WM_CONTEXTMENU);
    EXPECT_FALSE(window().IsVisible());
    SendTray(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(window().IsVisible());
    EXPECT_TRUE(window().trayIcon().IsShown());
}

TEST_F(MainWindowInProcess, HidingTheFileMenuTakesItOffTheBarButKeepsItsPopup) {
    window().menu().SetTopItemVisible(lumora::kFileMenuTopIndex, false);
    EXPECT_EQ(GetMenu(window().hwnd()), nullptr);
    EXPECT_FALSE(window().menu().IsTopItemVisible(lumora::kFileMenuTopIndex));
    window().menu().SetTopItemVisible(lumora::kFileMenuTopIndex, true);
    EXPECT_NE(GetMenu(window().hwnd()), nullptr);
}

}  // namespace
