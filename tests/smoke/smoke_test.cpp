// A short run of the deliverable's code in one process: the i686 build runs this under 32-bit
// Wine, where every process start costs about a minute, so it covers much in one start.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/manifest.h"
#include "common/update_recovery.h"
#include "common/update_swap.h"
#include "lumora_test_settings.h"
#include "main/main_window.h"
#include "main/program_state.h"
#include "platform/controls/picture_box.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/text.h"
#include "platform/zip/zip.h"
#include "skin/assets/embedded_images.h"
#include "skin/engine.h"
#include "skin/frame/invoke_procedure.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/state/lifecycle.h"
#include "skin/state/state.h"
#include "tests/support/one_processor.h"
#include "tests/support/staged_update.h"
#include "tests/support/test_frame.h"
#include "tests/support/zip_writer.h"
#include "tests/unit/skin_pixels.h"

namespace {

// A crash ends the run at once, with its code and place: under 32-bit Wine the debugger that
// would start otherwise takes minutes.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    fprintf(stderr, "smoke_test: exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
            info->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    ExitProcess(3);
}
const LPTOP_LEVEL_EXCEPTION_FILTER kEarlierCrashFilter = SetUnhandledExceptionFilter(ReportCrash);

TEST(Smoke, ManifestRules) {
    EXPECT_EQ(common::SplitManifest("a|3.19|u|").size(), 3u);
    EXPECT_TRUE(common::IsNewerVersion("3.2", "3.18"));
    EXPECT_FALSE(common::IsNewerVersion("3.18000001", "3.18"));
}

TEST(Smoke, ExtractsADeflatedArchive) {
    std::wstring folder = platform::WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\smoke-zip";
    std::wstring archive = folder + L".zip";
    testsupport::ZipTestEntry entry;
    entry.name = "a/影视.txt";
    entry.content = std::string(100000, 'x');
    std::string bytes = testsupport::BuildZip({entry});
    HANDLE file = CreateFileW(archive.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // 32-bit Wine runs here under qemu's user emulation, which crashes when two threads of a
    // process call into Wine side by side; on one processor the extraction keeps to this thread.
    testsupport::OneProcessor oneProcessor;
    ASSERT_TRUE(oneProcessor.Held());
    int last = -1;
    EXPECT_EQ(platform::ExtractArchive(archive, folder, [&](int percent) { last = percent; }), 1);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(platform::FileSize(folder + L"\\a\\影视.txt"), 100000);
    DeleteFileW((folder + L"\\a\\影视.txt").c_str());
    RemoveDirectoryW((folder + L"\\a").c_str());
    RemoveDirectoryW(folder.c_str());
    DeleteFileW(archive.c_str());
}

// The update's swap and its undo through the journal, as the deliverable runs them.
TEST(Smoke, SwapsAStagedUpdateInAndOutAgain) {
    std::wstring folder = platform::WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\smoke-swap";
    platform::RemoveTree(folder);
    ASSERT_TRUE(platform::CreateFolderTree(folder + L"\\update\\skin"));
    auto write = [&](const std::wstring& name, const char* text) {
        HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
    };
    write(L"Lumora影视.exe", "previous");
    write(L"update\\Lumora影视.exe", "new");
    write(L"update\\skin\\a.txt", "new skin");
    common::UpdateSwap swap(folder);
    std::wstring failed;
    ASSERT_EQ(swap.Install(testsupport::StagedUpdateIn(folder, "3.20"), failed), common::UpdateSwap::Outcome::Installed);
    EXPECT_EQ(platform::FileSize(folder + L"\\Lumora影视.exe"), 3);
    ASSERT_TRUE(swap.Undo());
    EXPECT_EQ(platform::FileSize(folder + L"\\Lumora影视.exe"), 8);
    EXPECT_FALSE(platform::IsFolder(folder + L"\\skin"));
    common::UpdateSwap after(folder);
    EXPECT_EQ(common::RecoverInterruptedUpdate(after), common::Recovery::None);
    EXPECT_TRUE(platform::RemoveTree(folder));
}

// The main program's start and end order with the skin engine, its window made from its form.
TEST(Smoke, MainWindowComesUpAndTheEngineStops) {
    platform::InitializeRuntime();
    lumora::CreateProgramState();
    skin::StartSkinEngine(skin::StartPhase::Objects);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    ASSERT_NE(skin::Engine(), nullptr);
    EXPECT_TRUE(skin::Engine()->resources.SpriteSheet.image);

    platform::Form* window = lumora::LoadMainWindow();
    ASSERT_NE(window, nullptr);
    auto* picture = window->Get<platform::PictureBox>("图片框1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->FrameCount(), 52u);
    EXPECT_TRUE(window->trayIcon().IsShown());
    window->Destroy();
    EXPECT_EQ(lumora::MainWindow(), nullptr);

    skin::DestroySkinObject();
    lumora::ReleaseProgramState();
    skin::StopSkinEngine();
    EXPECT_EQ(skin::Engine(), nullptr);
}

// Procedures as programs register them: no arguments or three, removing their arguments
// (stdcall) or leaving them to the caller (cdecl). On x86_64 both are the one convention.
uint32_t g_arguments[3];
intptr_t __stdcall StdcallNone() { return 11; }
intptr_t __cdecl CdeclNone() { return 22; }
intptr_t __stdcall StdcallThree(uint32_t a, uint32_t b, uint32_t c) {
    g_arguments[0] = a, g_arguments[1] = b, g_arguments[2] = c;
    return a * 100 + b * 10 + c;
}
intptr_t __cdecl CdeclThree(uint32_t a, uint32_t b, uint32_t c) {
    g_arguments[0] = c, g_arguments[1] = b, g_arguments[2] = a;
    return a * 1000 + b * 100 + c;
}

TEST(Smoke, InvokeProcedureCallsEveryKindOfProcedureAndKeepsTheStack) {
    volatile uint32_t canary[4] = {0x5AFEC0DE, 0x0BADF00D, 0x12345678, 0xCAFEBABE};
    const struct {
        uintptr_t procedure;
        intptr_t result;  // for arguments (1, 2, 3)
        uint32_t seen[3];  // what the procedure kept of them; 0s: it takes none
    } cases[] = {
        {reinterpret_cast<uintptr_t>(&StdcallNone), 11, {0, 0, 0}},
        {reinterpret_cast<uintptr_t>(&CdeclNone), 22, {0, 0, 0}},
        {reinterpret_cast<uintptr_t>(&StdcallThree), 123, {1, 2, 3}},
        {reinterpret_cast<uintptr_t>(&CdeclThree), 1203, {3, 2, 1}},
    };
    int wrong = 0;
    for (int round = 0; round < 2000; ++round)
        for (const auto& c : cases) {
            g_arguments[0] = g_arguments[1] = g_arguments[2] = 0;
            if (skin::InvokeProcedure(c.procedure, 1, 2, 3) != c.result) ++wrong;
            for (int i = 0; i < 3; ++i)
                if (g_arguments[i] != c.seen[i]) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(skin::InvokeProcedure(reinterpret_cast<uintptr_t>(&StdcallThree), 7, 0, 9), 709);
    EXPECT_EQ(skin::InvokeProcedure(reinterpret_cast<uintptr_t>(&CdeclThree)), 0);
    EXPECT_EQ(skin::InvokeProcedure(0, 1, 2, 3), 0);
    EXPECT_EQ(canary[0], 0x5AFEC0DEu);
    EXPECT_EQ(canary[1], 0x0BADF00Du);
    EXPECT_EQ(canary[2], 0x12345678u);
    EXPECT_EQ(canary[3], 0xCAFEBABEu);
}

// The toolbar items' procedures, as the main program registers its channels.
int g_itemCalls[12];
template <size_t N>
void ItemProcedure() {
    ++g_itemCalls[N];
}
template <size_t... N>
constexpr std::array<void (*)(), sizeof...(N)> ItemProcedures(std::index_sequence<N...>) {
    return {&ItemProcedure<N>...};
}

bool Near(COLORREF actual, COLORREF expected) { return skintest::ColourDistance(actual, expected) <= 3; }

// A window attached, given twelve toolbar items from .ico bytes, composed, shown and clicked.
TEST(Smoke, AnAttachedFrameWithTwelveItemsPaintsAndClicks) {
    skin::StartSkinEngine(skin::StartPhase::Objects);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    HWND frame = skintest::CreateTestFrame(skintest::FrameSetup().Shown().WithCaption("Lumora影视"));
    ASSERT_NE(frame, nullptr);
    HWND page = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    const auto procedures = ItemProcedures(std::make_index_sequence<12>());
    for (int k = 0; k < 12; ++k) {
        const std::string text = "频道" + std::to_string(k + 1);
        EXPECT_EQ(skin::SkinObject()->AddToolbarItem(frame, text, skin::DefaultItemIco(), k == 2 ? page : nullptr,
                                                     procedures[size_t(k)]),
                  1);
    }
    skin::WindowRecord* record = skin::LookupWindowRecord(frame);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->itemCount(), 7 + 12);
    EXPECT_EQ(record->item(8)->x, 5);
    EXPECT_EQ(record->item(19)->x, 687);
    EXPECT_TRUE(record->item(8)->ownedIcon);
    UpdateWindow(frame);

    const HDC cache = skin::GetFrameSurfaces(frame).cache, back = skin::GetFrameSurfaces(frame).back;
    ASSERT_NE(cache, nullptr);
    // Left of the icons: the selected first item on its background, the second on the banner.
    const POINT onFirst{11, 47}, onSecond{73, 47};
    const COLORREF selected = GetPixel(cache, onFirst.x, onFirst.y);
    EXPECT_TRUE(Near(selected, skintest::Over(GetPixel(back, onFirst.x, onFirst.y), skintest::SheetPixel(126, 110))));
    EXPECT_EQ(GetPixel(cache, onSecond.x, onSecond.y), GetPixel(back, onSecond.x, onSecond.y));
    EXPECT_NE(selected, GetPixel(back, onFirst.x, onFirst.y));
    // The close button's cell, and the same pixels on the screen.
    EXPECT_TRUE(Near(GetPixel(cache, 775, 10), skintest::Over(GetPixel(back, 775, 10), skintest::SheetPixel(182, 154))));
    const HDC screen = GetDC(frame);
    for (POINT p : {onFirst, onSecond, POINT{775, 10}, POINT{400, 300}})
        EXPECT_EQ(GetPixel(screen, p.x, p.y), GetPixel(cache, p.x, p.y)) << p.x << ", " << p.y;

    // Hover and click on the second item: its hover background, then its procedure.
    const LPARAM second = MAKELPARAM(97, 53);
    SendMessageA(frame, WM_MOUSEMOVE, 0, second);
    EXPECT_EQ(record->hoverItem, 9);
    EXPECT_TRUE(Near(GetPixel(screen, onSecond.x, onSecond.y),
                     skintest::Over(GetPixel(back, onSecond.x, onSecond.y), skintest::SheetPixel(66, 110))));
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, second);
    SendMessageA(frame, WM_LBUTTONUP, 0, second);
    EXPECT_EQ(g_itemCalls[1], 1);
    EXPECT_EQ(record->item(8)->selected, 1);  // no page: the selection stays
    // The third item has a page: its procedure, then it is selected and its page shown.
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(159, 53));
    SendMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(159, 53));
    EXPECT_EQ(g_itemCalls[2], 1);
    EXPECT_EQ(record->item(10)->selected, 1);
    EXPECT_EQ(record->item(8)->selected, 0);
    EXPECT_EQ(GetParent(page), frame);
    EXPECT_TRUE(IsWindowVisible(page));
    for (int k : {0, 3, 11}) EXPECT_EQ(g_itemCalls[k], 0) << k;
    ReleaseDC(frame, screen);

    DestroyWindow(frame);
    EXPECT_EQ(skin::Engine()->windowList.size(), 0);
    skin::StopSkinEngine();
}

}  // namespace
