/*
 * Carries out the commands of the menu and the caption buttons. The menu table ties entries to
 * procedures without arguments, and the main window's form description takes that table together
 * with OnCloseQuery. Web pages and the updater start as separate processes, while the other
 * commands act on MainWindow(), which must exist by then.
 */
#include "main/commands.h"

#include <windows.h>

#include "lumora_settings.h"
#include "main/main_window.h"
#include "main/portal.h"
#include "platform/controls/message_box.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "skin/frame/item_hit.h"

namespace lumora {
namespace {

const wchar_t kBrowserPath[] = L"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE";

void VisitHomePage() { OpenExternalPage(PortalHost()); }
void OpenDownloadPage() { OpenExternalPage(LUMORA_DOWNLOAD_PAGE); }
void OpenMusicPage() { OpenExternalPage(PortalHost() + "/tv"); }
void OpenTvListings() { OpenExternalPage(LUMORA_TV_LISTINGS_PAGE); }

void UpdateNow() {
    StartUpdater();
    MainWindow()->Destroy();  // no confirmation: the updater is about to replace this program
}

void ShowAboutBox() {
    std::string text = "Lumora影视由Lumora高清提供（" + PortalHost() + "）。";
    platform::ShowMessage(MainWindow()->hwnd(), text.c_str(), "关于Lumora影视V" LUMORA_VERSION);
}

void StayOnTop() { MainWindow()->SetAlwaysOnTop(true); }

void HideToTray() {
    MainWindow()->SetVisible(false);
    // The tray icon is the way back: OnTrayEvent shows the window again on a double click.
    InstallTrayIcon();
}

}  // namespace

// The number is the nesting level: 0 for the bar title, 1 for its entries, 2 for the submenu under
// the level 1 entry before them. Entries with a null procedure have no command.
const platform::MenuItem kFileMenu[] = {
    {0, "文件", nullptr},
    {1, "访问主页", VisitHomePage},
    {1, "新版本下载", OpenDownloadPage},
    {1, "自动升级", UpdateNow},
    {1, "关于我们", ShowAboutBox},
    {1, "Halvik推介", nullptr},
    {2, "Halvik高清", nullptr},
    {2, "音乐在线", OpenMusicPage},
    {2, "电视节目预告", OpenTvListings},
    {1, "总是在最前", StayOnTop},
    {1, "最小化", HideToTray},
};
// Counted here because the header declares the array without a size, which sizeof cannot measure.
const size_t kFileMenuCount = sizeof kFileMenu / sizeof kFileMenu[0];

void StartUpdater() { platform::RunProgram(platform::QuotedPath(platform::ProgramFolder() + L"\\Pirvex.exe")); }

void OpenExternalPage(const std::string& address) {
    // Quoted: unquoted, a path with spaces could start "C:\Program.exe" instead.
    platform::RunProgram(platform::QuotedPath(kBrowserPath) + L" " + platform::WideFromAnsi(address));
}

// At the pointer on the main-menu button; opened by keyboard, with the pointer anywhere, below
// the button.
void ShowFileMenu() {
    POINT place{};
    GetCursorPos(&place);
    const auto button = skin::CaptionButtonOnScreen(MainWindow()->hwnd(), skin::MainMenuButton);
    // The 3 taken off cancels the 3 added below: for a button with left 600 and bottom 30 the menu
    // opens at (603, 30), level with its lower edge.
    if (button && !PtInRect(&*button, place)) place = POINT{button->left, button->bottom - 3};
    MainWindow()->menu().Popup(kFileMenuTopIndex, place.x + 3, place.y + 3);
}

void ShowVersionBox() { platform::ShowMessage(MainWindow()->hwnd(), "当前版本为V" LUMORA_VERSION, "Lumora影视版本"); }

bool OnCloseQuery() {
    std::string question = std::string("是否真的要关闭Lumora影视V" LUMORA_VERSION) + "  Lumora高清工作室出品";
    // The answer is the result: Yes gives true.
    return platform::AskYesNo(MainWindow()->hwnd(), question.c_str());
}

}  // namespace lumora
