// The real Lumora影视.exe started from a fresh program folder against the test portal, and
// watched from outside: its window, its menu bar, its message boxes, the programs it starts and
// the pages it asks the portal for; skinned, driven as a user would through its caption buttons,
// channel items and popup menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/controls/tray_icon.h"
#include "platform/registry_key.h"
#include "platform/text.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/support/wait_until.h"

using namespace testsupport;

namespace {

// The window must come up within this, network or not: the manifest's 3 s deadline and a slow
// start on a busy machine, but far less than WinINet would wait for a silent server.
constexpr DWORD kWindowDeadlineMs = 15000;
constexpr DWORD kActionDeadlineMs = 10000;  // for anything the program does after an input
const wchar_t kMainExe[] = L"Lumora影视.exe";
const wchar_t kUpdaterExe[] = L"Pirvex.exe";

template <typename Condition>
bool Eventually(Condition condition, DWORD timeoutMs = kActionDeadlineMs) {
    return testsupport::WaitUntil(timeoutMs, condition);
}

bool Requested(const std::string& path) {
    auto paths = PortalRequestedPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

bool WaitForRequest(const std::string& path, DWORD timeoutMs = kActionDeadlineMs) {
    return Eventually([&] { return Requested(path); }, timeoutMs);
}

// Menus of another process cannot be read under Wine, but whether a bar is there can.
bool HasMenuBar(HWND hwnd) { return GetMenu(hwnd) != nullptr; }

class MainProgram : public testing::Test {
protected:
    explicit MainProgram(const wchar_t* folderName = L"main_program") : folder(folderName) {}
    void SetUp() override {
        PortalReset();
        folder.AddBuiltProgram(kMainExe, kMainExe);
        folder.AddStandIn(kUpdaterExe);
    }
    void TearDown() override { PortalReset(); }

    void ServeManifest(const std::string& version) {
        PortalPutFile("/update.txt", "Lumora|" + version + "|" + PortalUrl() + "/update.zip");
    }
    // Starts the program and waits for its window, which shows once its created handler has
    // returned; fails the test when it does not come up.
    HWND Start() {
        program = std::make_unique<RunningProgram>(folder.File(kMainExe));
        HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
        EXPECT_TRUE(window) << "the window did not come up in time";
        return window;
    }
    // Closes the window with Yes to the question and waits for the program's end, after which
    // it can ask for nothing more.
    void CloseAndWaitForTheEnd(HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
        ASSERT_TRUE(question);
        PressButton(question, IDYES);
        ASSERT_TRUE(program->WaitForExit(kActionDeadlineMs));
    }

    ProgramFolder folder;
    std::unique_ptr<RunningProgram> program;
};

TEST_F(MainProgram, WithoutAPortalComesUpUnskinnedWithItsMenuBarAndAsksNothing) {
    for (const char* fault : {R"({"refuse":true})", R"({"path":"/update.txt","silent":true})"}) {
        SCOPED_TRACE(fault);
        PortalReset();
        PortalKnobs(fault);
        HWND window = Start();
        ASSERT_TRUE(window);
        EXPECT_TRUE(HasMenuBar(window));
        EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION, 0) << "the system frame stays";
        EXPECT_NE(WindowText(window).find(L"Lumora影视V3.18"), std::wstring::npos);
        // A question would have come before the window, from inside the created handler.
        EXPECT_EQ(program->FindMessageBox(), nullptr);
        EXPECT_FALSE(folder.EverStarted(kUpdaterExe));
        CloseAndWaitForTheEnd(window);
        EXPECT_FALSE(Requested("/ttv/ty.htm"));
        program.reset();
    }
}

TEST_F(MainProgram, AnEqualVersionOpensTheHomePageWithoutAQuestion) {
    struct Case { const char* server; const char* record; } cases[] = {
        {"3.18", nullptr},            // no record: counts as 3.18
        {"3.18000001", nullptr},      // higher by no more than 1e-7
        {"3.19", "3.19"},             // the record is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        PortalReset();
        ServeManifest(c.server);
        if (c.record) folder.WriteFile(L"config.ini", std::string("[Lumora影视]\r\n版本号=") + c.record + "\r\n");
        HWND window = Start();
        ASSERT_TRUE(window);
        EXPECT_TRUE(WaitForRequest("/ttv/ty.htm"));
        EXPECT_EQ(program->FindMessageBox(), nullptr);
        EXPECT_FALSE(HasMenuBar(window)) << "the 文件 menu leaves the menu bar after setup";
        EXPECT_FALSE(folder.EverStarted(kUpdaterExe));
        program.reset();
        DeleteFileW(folder.File(L"config.ini").c_str());
    }
}

TEST_F(MainProgram, ANewerVersionAnsweredNoStartsNothingAndFinishesSetup) {
    ServeManifest("3.2");
    program = std::make_unique<RunningProgram>(folder.File(kMainExe));
    HWND question = program->WaitForMessageBox(L"更新提示:", kWindowDeadlineMs);
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question), L"Lumora影视提示你！发现新版本,是否更新");
    // While the question is open the setup waits: the window under it keeps the system frame
    // and its menu bar, and the home page has not been asked for.
    HWND owner = GetWindow(question, GW_OWNER);
    ASSERT_TRUE(owner);
    EXPECT_NE(GetWindowLongW(owner, GWL_STYLE) & WS_CAPTION, 0) << "skinned before the answer";
    EXPECT_TRUE(HasMenuBar(owner));
    EXPECT_FALSE(Requested("/ttv/ty.htm"));
    PressButton(question, IDNO);
    HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
    ASSERT_TRUE(window);
    EXPECT_EQ(window, owner);
    // The home page is set after the updater would have been started, then the window is skinned.
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm"));
    EXPECT_TRUE(Eventually([&] { return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == 0; }));
    EXPECT_FALSE(folder.EverStarted(kUpdaterExe));
    EXPECT_TRUE(program->Running());
}

TEST_F(MainProgram, ANewerVersionAnsweredYesStartsTheUpdaterWithoutWaiting) {
    ServeManifest("3.19");
    program = std::make_unique<RunningProgram>(folder.File(kMainExe));
    HWND question = program->WaitForMessageBox(L"更新提示:", kWindowDeadlineMs);
    ASSERT_TRUE(question);
    PressButton(question, IDYES);
    HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm")) << "setup goes on after the updater started";
    EXPECT_TRUE(Eventually([&] { return folder.Started(kUpdaterExe); }));
    EXPECT_TRUE(program->Running());
}

}  // namespace

namespace {

TEST_F(MainProgram, ClosingAsksFirstAndNoKeepsItRunning) {
    PortalKnobs(R"({"refuse":true})");
    HWND window = Start();
    ASSERT_TRUE(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question).rfind(L"是否真的要关闭Lumora影视V3.18", 0), 0u);
    PressButton(question, IDNO);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(question); }));
    // Asked again, the program still runs with its window.
    PostMessageW(window, WM_CLOSE, 0, 0);
    question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
    ASSERT_TRUE(question) << "No did not keep the program running";
    PressButton(question, IDYES);
    EXPECT_TRUE(program->WaitForExit(15000)) << "Yes ends the program";
}

// The browser box asks for the newest document mode and for pages at the display's scale under
// the name the program runs as, also when renamed; another program's entry stays as it was.
TEST_F(MainProgram, ListsItselfForTheNewestDocumentModeAndScaledPagesUnderTheNameItRunsAs) {
    const wchar_t kKey[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    const wchar_t kScaleKey[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_96DPI_PIXEL";
    const wchar_t kRenamed[] = L"影视 copy.exe";
    folder.AddBuiltProgram(kMainExe, kRenamed);
    platform::RegistryKey key, scaleKey;
    ASSERT_TRUE(key.Create(kKey));
    ASSERT_TRUE(scaleKey.Create(kScaleKey));
    ASSERT_TRUE(key.SetNumber(L"other.exe", 9000));
    PortalKnobs(R"({"refuse":true})");
    for (const wchar_t* name : {kMainExe, kRenamed}) {
        SCOPED_TRACE(platform::AnsiFromWide(name));
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, name);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kScaleKey, name);
        program = std::make_unique<RunningProgram>(folder.File(name));
        ASSERT_TRUE(program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs));
        DWORD mode = 0, scaled = 0;
        EXPECT_TRUE(key.Number(name, mode));
        EXPECT_EQ(mode, 11001u);
        EXPECT_TRUE(scaleKey.Number(name, scaled));
        EXPECT_EQ(scaled, 1u);
        program.reset();
    }
    DWORD other = 0;
    EXPECT_TRUE(key.Number(L"other.exe", other));
    EXPECT_EQ(other, 9000u);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"other.exe");
}

// A library named like the browser host's in the program folder is never loaded: the host comes
// from the system folder, and the home page opens in it.
TEST_F(MainProgram, TakesTheBrowserHostFromTheSystemFolderOnly) {
    folder.AddBuiltProgram(L"decoy\\atl.dll", L"atl.dll");
    ServeManifest("3.18");
    // Windows looks in the program folder first; Wine does so only when told, for this program,
    // to prefer library files to its own built-in ones.
    const std::wstring overrides = std::wstring(L"Software\\Wine\\AppDefaults\\") + kMainExe + L"\\DllOverrides";
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.Create(overrides.c_str()));
        ASSERT_TRUE(key.SetText(L"atl", L"native,builtin"));
    }
    HWND window = Start();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, overrides.c_str(), L"atl");
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm")) << "no browser box navigated";
    EXPECT_FALSE(folder.Exists(L"atl.dll.loaded")) << "the program folder's atl.dll was loaded";
    program.reset();
}

// A program folder named in Thai, a script code page 936 lacks: every path in UTF-16 from the
// program's own on.
class MainProgramInThaiFolder : public MainProgram {
protected:
    MainProgramInThaiFolder() : MainProgram(L"\x0E42\x0E1B\x0E23\x0E41\x0E01\x0E23\x0E21 main") {}
};

TEST_F(MainProgramInThaiFolder, ReadsItsRecordAsksAndStartsTheUpdaterFromThere) {
    // The record says 3.19 as well: no question, so the record was read.
    ServeManifest("3.19");
    folder.WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.19\r\n");
    HWND window = Start();
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowText(window).rfind(L"Lumora影视V3.18", 0), 0u);
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm"));
    EXPECT_EQ(program->FindMessageBox(), nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question).rfind(L"是否真的要关闭Lumora影视V3.18", 0), 0u);
    PressButton(question, IDYES);
    ASSERT_TRUE(program->WaitForExit(kActionDeadlineMs));

    PortalReset();
    ServeManifest("3.20");
    program = std::make_unique<RunningProgram>(folder.File(kMainExe));
    question = program->WaitForMessageBox(L"更新提示:", kWindowDeadlineMs);
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question), L"Lumora影视提示你！发现新版本,是否更新");
    PressButton(question, IDYES);
    EXPECT_TRUE(Eventually([&] { return folder.Started(kUpdaterExe); })) << "Pirvex.exe of the program folder";
}

}  // namespace

// The skinned window, driven by pointer messages at the places where its items are drawn: the
// frame has no non-client area, so client and window coordinates are the same.
namespace {

const char kHomePage[] = "/ttv/ty.htm";

size_t RequestCount(const std::string& path) {
    auto paths = PortalRequestedPaths();
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
}

SIZE OuterSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Channel row k (1..12): 60 x 52 at x = 5 + 62(k - 1), y 27.
POINT ChannelCentre(int row) { return POINT{5 + 62 * (row - 1) + 30, 27 + 26}; }

// Caption buttons from the right edge: close 40 wide, then 27-wide slots (maximise and restore
// share one), all 19 high at y 1.
enum CaptionSlot { kClose = 0, kMaximizeOrRestore = 1, kMinimize = 2, kMainMenu = 3, kHelp = 4 };
POINT CaptionCentre(HWND window, CaptionSlot slot) {
    LONG width = OuterSize(window).cx;
    LONG left = slot == kClose ? width - 45 : width - 45 - 27 * slot;
    LONG right = slot == kClose ? width - 5 : left + 27;
    return POINT{(left + right) / 2, 10};
}

POINT OnScreen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

// A click handled by the program by the time this returns (only for clicks that open no box).
bool SendClick(HWND window, POINT at) {
    DWORD_PTR ignored = 0;
    LPARAM where = MAKELPARAM(at.x, at.y);
    return SendMessageTimeoutW(window, WM_LBUTTONDOWN, MK_LBUTTON, where, SMTO_NORMAL, kActionDeadlineMs, &ignored) &&
           SendMessageTimeoutW(window, WM_LBUTTONUP, 0, where, SMTO_NORMAL, kActionDeadlineMs, &ignored);
}

// A click whose handling may open a modal box or menu.
void PostClick(HWND window, POINT at) {
    LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
}

// A visible popup menu window of the program other than `except`.
HWND FindPopupMenu(DWORD pid, HWND except = nullptr) {
    return FindTopLevel(pid, L"#32768", nullptr, except);
}

// The items of the "文件" tree as the popup lists them.
constexpr int kFileItems = 7;
enum FileItem { kVisitHome = 1, kDownloadPage, kUpdateNow, kAbout, kHalvikMenu, kStayOnTop, kHideToTray };
constexpr int kHalvikItems = 3;
constexpr int kHalvikHd = 1;

// Presses and releases a mouse button over item `position` of `count` equal rows. Menus take
// the point of a pointer message from its lParam, in screen coordinates.
void ChooseMenuItem(HWND popup, int position, int count, bool rightButton = false) {
    RECT r{};
    GetWindowRect(popup, &r);
    LONG y = r.top + (r.bottom - r.top) * (2 * position - 1) / (2 * count);
    LPARAM where = MAKELPARAM((r.left + r.right) / 2, y);
    PostMessageW(popup, rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, where);
    PostMessageW(popup, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where);
}

HWND PictureBoxOf(HWND window) { return FindWindowExW(window, nullptr, L"LumoraPictureBox", nullptr); }
HWND BrowserBoxOf(HWND window) { return FindWindowExW(window, nullptr, L"AtlAxWin", nullptr); }

RECT PlaceInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class SkinnedMainProgram : public MainProgram {
protected:
    void SetUp() override {
        MainProgram::SetUp();
        ServeManifest("3.18");
        window = Start();
        ASSERT_TRUE(window);
        ASSERT_TRUE(WaitForRequest(kHomePage, kActionDeadlineMs)) << "the home page is loaded at start";
    }

    // Opens the "文件" popup from the main-menu caption button, the pointer resting on the button.
    HWND OpenFileMenu() {
        POINT pointer = OnScreen(window, CaptionCentre(window, kMainMenu));
        // Moved as a mouse moves it, and there before the click: a motion still on its way from
        // an earlier test would otherwise put the pointer back where the program reads it.
        MovePointer(pointer.x, pointer.y);
        Eventually([&] {
            POINT now{};
            return GetCursorPos(&now) && now.x == pointer.x && now.y == pointer.y;
        });
        PostClick(window, CaptionCentre(window, kMainMenu));
        HWND popup = nullptr;
        Eventually([&] { return (popup = FindPopupMenu(program->pid())) != nullptr; });
        return popup;
    }
    bool Choose(FileItem item, bool rightButton = false) {
        HWND popup = OpenFileMenu();
        if (!popup) return false;
        ChooseMenuItem(popup, item, kFileItems, rightButton);
        return Eventually([&] { return !IsWindowVisible(popup); });
    }
    // Opens the about box from the menu and closes it: by then every command chosen before it
    // has run.
    void ShowAndCloseAboutBox() {
        ASSERT_TRUE(Choose(kAbout));
        HWND about = program->WaitForMessageBox(L"关于Lumora影视V3.18", kActionDeadlineMs);
        ASSERT_TRUE(about);
        PressButton(about, IDOK);
        ASSERT_TRUE(Eventually([&] { return !IsWindow(about); }));
    }

    HWND window = nullptr;
};

TEST_F(SkinnedMainProgram, ComesUpWithThePaintedFrameInsteadOfTheSystemOne) {
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION, 0);
    RECT client{};
    GetClientRect(window, &client);
    SIZE outer = OuterSize(window);
    EXPECT_EQ(client.right, outer.cx) << "the client area is the whole window";
    EXPECT_EQ(client.bottom, outer.cy);
    EXPECT_FALSE(HasMenuBar(window)) << "文件 is hidden";
    EXPECT_EQ(program->FindMessageBox(), nullptr);

    HWND picture = PictureBoxOf(window), browser = BrowserBoxOf(window);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(IsWindowVisible(picture)) << "until a channel is chosen";
    RECT pictureAt = PlaceInParent(picture), browserAt = PlaceInParent(browser);
    EXPECT_EQ(pictureAt.left, 3) << "the frame's left sizing edge stays free";
    EXPECT_EQ(pictureAt.top, 81);
    // Below the 80-pixel banner, 29 pixels clear of the bottom, over the 26-pixel status strip.
    EXPECT_EQ(browserAt.left, 3) << "the frame's left sizing edge stays free";
    EXPECT_EQ(browserAt.top, 81);
    EXPECT_EQ(browserAt.right, client.right - 3) << "the frame's right sizing edge stays free";
    EXPECT_EQ(browserAt.bottom, client.bottom - 29);
}

TEST_F(SkinnedMainProgram, ChannelItemsLoadTheirPagesAndTheStartChannelTakesNoClick) {
    HWND picture = PictureBoxOf(window);
    ASSERT_TRUE(picture);
    // The start channel is the selected item: a click on it calls nothing, so the picture box,
    // which every channel procedure hides, stays.
    ASSERT_TRUE(SendClick(window, ChannelCentre(12)));
    EXPECT_TRUE(IsWindowVisible(picture)) << "首页目录 took a click";

    struct Case { int row; const char* label; const char* path; size_t count; } cases[] = {
        {10, "在线电视", "/tv", 1},
        {4, "高清电影", "/TTV/sopcast.html", 1},   // the letter case kept
        {11, "Lumora首页", kHomePage, 2},          // the page already shown is loaded again
        {10, "在线电视", "/tv", 2},                // each click loads, the selection never moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(SendClick(window, ChannelCentre(c.row)));
        EXPECT_TRUE(Eventually([&] { return RequestCount(c.path) >= c.count; })) << c.path;
        EXPECT_FALSE(IsWindowVisible(picture));
    }
    // The start page was asked for once at start and once by "Lumora首页": the click on
    // "首页目录" asked for nothing.
    EXPECT_EQ(RequestCount(kHomePage), 2u);
    auto paths = PortalRequestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/TTV/sopcast.html"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/ttv/sopcast.html"), 0);
}

TEST_F(SkinnedMainProgram, TheHelpButtonShowsTheVersion) {
    PostClick(window, CaptionCentre(window, kHelp));
    HWND box = program->WaitForMessageBox(L"Lumora影视版本", kActionDeadlineMs);
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"当前版本为V3.18");
    PressButton(box, IDOK);
    EXPECT_TRUE(Eventually([&] { return !IsWindow(box); }));
    EXPECT_TRUE(program->Running());
}

TEST_F(SkinnedMainProgram, TheMainMenuButtonOpensTheFileMenuAtThePointer) {
    HWND popup = OpenFileMenu();
    ASSERT_TRUE(popup);
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT at{};
    GetWindowRect(popup, &at);
    EXPECT_EQ(at.left, pointer.x + 3);
    EXPECT_EQ(at.top, pointer.y + 3);
    // Either button chooses: the right one here.
    ChooseMenuItem(popup, kAbout, kFileItems, /*rightButton=*/true);
    HWND about = program->WaitForMessageBox(L"关于Lumora影视V3.18", kActionDeadlineMs);
    ASSERT_TRUE(about);
    std::string url = PortalUrl();
    std::wstring host(url.begin() + url.find("://") + 3, url.end());
    EXPECT_EQ(MessageBoxText(about), L"Lumora影视由Lumora高清提供（" + host + L"）。");
    PressButton(about, IDOK);
}

TEST_F(SkinnedMainProgram, MaximiseRestoreAndMinimiseButtons) {
    // Each step waits for the new size too: the buttons are found from the right edge.
    SIZE normal = OuterSize(window);
    auto sized = [&](SIZE size) { return OuterSize(window).cx == size.cx && OuterSize(window).cy == size.cy; };
    PostClick(window, CaptionCentre(window, kMaximizeOrRestore));
    ASSERT_TRUE(Eventually([&] { return IsZoomed(window) && !sized(normal); })) << "maximise";
    // The restore button now holds the slot, at the new right edge.
    PostClick(window, CaptionCentre(window, kMaximizeOrRestore));
    ASSERT_TRUE(Eventually([&] { return !IsZoomed(window) && sized(normal); })) << "restore";
    PostClick(window, CaptionCentre(window, kMinimize));
    ASSERT_TRUE(Eventually([&] { return IsIconic(window) != FALSE; })) << "minimise";
    EXPECT_TRUE(program->Running());
}

TEST_F(SkinnedMainProgram, EveryCloseRequestAsksAndOnlyYesEndsTheProgram) {
    struct Request { const char* name; UINT message; WPARAM wParam; LPARAM lParam; bool click; } requests[] = {
        {"close button", 0, 0, 0, true},
        {"system menu", WM_SYSCOMMAND, SC_CLOSE, 0, false},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(KF_ALTDOWN) << 16, false},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        if (r.click) PostClick(window, CaptionCentre(window, kClose));
        else PostMessageW(window, r.message, r.wParam, r.lParam);
        HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
        ASSERT_TRUE(question);
        EXPECT_EQ(MessageBoxText(question).rfind(L"是否真的要关闭Lumora影视V3.18", 0), 0u);
        PressButton(question, IDNO);
        ASSERT_TRUE(Eventually([&] { return !IsWindow(question); }));
        EXPECT_TRUE(IsWindowVisible(window)) << "No keeps the window";
    }
    PostClick(window, CaptionCentre(window, kClose));
    HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
    ASSERT_TRUE(question);
    PressButton(question, IDYES);
    EXPECT_TRUE(program->WaitForExit(15000)) << "Yes ends the program";
}

TEST_F(SkinnedMainProgram, StayOnTopAndHideToTheTray) {
    ASSERT_TRUE(Choose(kStayOnTop));
    EXPECT_TRUE(Eventually([&] { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));

    ASSERT_TRUE(Choose(kHideToTray));
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(window); }));
    EXPECT_TRUE(program->Running());
    // What the tray icon reports for a left double-click.
    PostMessageW(window, platform::TrayIcon::kCallbackMessage, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(window) != FALSE; }));
}

TEST_F(SkinnedMainProgram, HalvikHdDoesNothing) {
    HWND popup = OpenFileMenu();
    ASSERT_TRUE(popup);
    ChooseMenuItem(popup, kHalvikMenu, kFileItems);
    HWND submenu = nullptr;
    ASSERT_TRUE(Eventually([&] { return (submenu = FindPopupMenu(program->pid(), popup)) != nullptr; }));
    ChooseMenuItem(submenu, kHalvikHd, kHalvikItems);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(popup) && !IsWindowVisible(submenu); }));
    size_t requestsBefore = PortalRequestedPaths().size();
    ShowAndCloseAboutBox();
    EXPECT_EQ(program->FindMessageBox(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(folder.Started(kUpdaterExe));
    EXPECT_EQ(PortalRequestedPaths().size(), requestsBefore);
}

// Real keys, typed while the browser box holds the focus as the program gives it at start: the
// control is offered them first and lets the window's own go.
TEST_F(SkinnedMainProgram, ItsBrowserBoxHasTheFocusAndTheWindowKeepsAltSpaceAndAltF4) {
    const HWND box = BrowserBoxOf(window);
    ASSERT_TRUE(box);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const auto focusInBox = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndActive == window &&
               (info.hwndFocus == box || IsChild(box, info.hwndFocus));
    };
    SetForegroundWindow(window);
    ASSERT_TRUE(Eventually(focusInBox)) << "the focus is not in the browser box";

    TypeKeys({VK_MENU, VK_SPACE});
    HWND systemMenu = nullptr;
    ASSERT_TRUE(Eventually([&] { return (systemMenu = FindPopupMenu(program->pid())) != nullptr; }))
        << "Alt+Space opened no menu";
    TypeKeys({VK_ESCAPE});
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(systemMenu) && focusInBox(); }));

    TypeKeys({VK_MENU, VK_F4});
    HWND question = program->WaitForMessageBox(L"信息：", kActionDeadlineMs);
    ASSERT_TRUE(question) << "Alt+F4 did not ask to close";
    PressButton(question, IDYES);
    EXPECT_TRUE(program->WaitForExit(15000));
}

// What an installer sends before it replaces the program's files (the session-end request with
// ENDSESSION_CLOSEAPP): the program ends by itself, asking nothing, also while hidden to the tray.
TEST_F(SkinnedMainProgram, AnInstallersCloseRequestEndsItWithoutAQuestion) {
    ASSERT_TRUE(Choose(kHideToTray));
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(window); }));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                                    kActionDeadlineMs, &answer));
    EXPECT_EQ(answer, TRUE) << "the program refused to make way";
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, kActionDeadlineMs, nullptr);
    // A question would hold it: nobody answers one here.
    ASSERT_TRUE(program->WaitForExit(15000)) << "the request left it running";
    EXPECT_EQ(program->ExitCode(), 0u);
}

TEST_F(SkinnedMainProgram, UpdateNowStartsTheUpdaterAndEndsWithoutAsking) {
    ASSERT_TRUE(Choose(kUpdateNow));
    EXPECT_TRUE(program->WaitForExit(15000)) << "no question holds it";
    EXPECT_TRUE(Eventually([&] { return folder.Started(kUpdaterExe); }));
}

}  // namespace
