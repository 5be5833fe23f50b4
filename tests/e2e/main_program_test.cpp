// The real Lumora影视.exe started from a fresh program folder against the test portal, and
// watched from outside: its window, its menu bar, its question box, the programs it starts and
// the pages it asks the portal for.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"

using namespace testsupport;

namespace {

constexpr DWORD kWindowDeadlineMs = 5000;  // the window must come up within this, network or not
const wchar_t kMainExe[] = L"Lumora影视.exe";
const wchar_t kUpdaterExe[] = L"Pirvex.exe";

bool Requested(const std::string& path) {
    auto paths = PortalRequestedPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

bool WaitForRequest(const std::string& path, DWORD timeoutMs) {
    for (DWORD began = GetTickCount(); GetTickCount() - began < timeoutMs; Sleep(100))
        if (Requested(path)) return true;
    return false;
}

// Menus of another process cannot be read under Wine, but whether a bar is there can.
bool HasMenuBar(HWND hwnd) { return GetMenu(hwnd) != nullptr; }

class MainProgram : public testing::Test {
protected:
    void SetUp() override {
        PortalReset();
        folder.AddBuiltProgram(kMainExe, kMainExe);
        folder.AddStandIn(kUpdaterExe);
    }
    void TearDown() override { PortalReset(); }

    void ServeManifest(const std::string& version) {
        PortalPutFile("/update.txt", "Lumora|" + version + "|" + PortalUrl() + "/update.zip");
    }
    // Starts the program and waits for its window; fails the test when it does not come up.
    HWND Start() {
        program = std::make_unique<RunningProgram>(folder.File(kMainExe));
        DWORD began = GetTickCount();
        HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs + 3000);
        EXPECT_TRUE(window);
        EXPECT_LT(GetTickCount() - began, kWindowDeadlineMs + 2000) << "window came up too late";
        return window;
    }

    ProgramFolder folder{L"main_program"};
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
        EXPECT_NE(WindowText(window).find(L"Lumora影视V3.18"), std::wstring::npos);
        Sleep(300);
        EXPECT_EQ(program->FindMessageBox(), nullptr);
        EXPECT_FALSE(Requested("/ttv/ty.htm"));
        EXPECT_FALSE(folder.Started(kUpdaterExe));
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
        EXPECT_TRUE(WaitForRequest("/ttv/ty.htm", 3000));
        EXPECT_EQ(program->FindMessageBox(), nullptr);
        EXPECT_FALSE(HasMenuBar(window)) << "the 文件 menu leaves the menu bar after setup";
        EXPECT_FALSE(folder.Started(kUpdaterExe));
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
    PressButton(question, IDNO);
    HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm", 3000));
    Sleep(500);
    EXPECT_FALSE(folder.Started(kUpdaterExe));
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
    EXPECT_TRUE(WaitForRequest("/ttv/ty.htm", 3000)) << "setup goes on after the updater started";
    for (DWORD began = GetTickCount(); !folder.Started(kUpdaterExe) && GetTickCount() - began < 5000;) Sleep(100);
    EXPECT_TRUE(folder.Started(kUpdaterExe));
    EXPECT_TRUE(program->Running());
}

}  // namespace

namespace {

TEST_F(MainProgram, ClosingAsksFirstAndNoKeepsItRunning) {
    PortalKnobs(R"({"refuse":true})");
    HWND window = Start();
    ASSERT_TRUE(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = program->WaitForMessageBox(L"信息：", 3000);
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question).rfind(L"是否真的要关闭Lumora影视V3.18", 0), 0u);
    PressButton(question, IDNO);
    EXPECT_FALSE(program->WaitForExit(1000));
    EXPECT_TRUE(IsWindow(window));

    PostMessageW(window, WM_CLOSE, 0, 0);
    question = program->WaitForMessageBox(L"信息：", 3000);
    ASSERT_TRUE(question);
    PressButton(question, IDYES);
    EXPECT_TRUE(program->WaitForExit(15000)) << "Yes ends the program";
}

}  // namespace
