// A short run of the deliverable's code in one process: the i686 build runs this under 32-bit
// Wine, where every process start costs about a minute, so it covers much in one start.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/manifest.h"
#include "lumora_test_settings.h"
#include "main/main_window.h"
#include "main/program_state.h"
#include "platform/controls/picture_box.h"
#include "platform/files.h"
#include "platform/zip/zip.h"
#include "skin/state/lifecycle.h"
#include "skin/state/state.h"
#include "tests/support/zip_writer.h"

namespace {

TEST(Smoke, ManifestRules) {
    EXPECT_EQ(common::SplitManifest("a|3.19|u|").size(), 3u);
    EXPECT_TRUE(common::IsNewerVersion("3.2", "3.18"));
    EXPECT_FALSE(common::IsNewerVersion("3.18000001", "3.18"));
}

TEST(Smoke, ExtractsADeflatedArchive) {
    std::string folder = std::string(LUMORA_TEST_WORK_DIR) + "\\smoke-zip";
    std::string archive = folder + ".zip";
    std::string bytes = testsupport::BuildZip({{"a/影视.txt", std::string(100000, 'x')}});
    HANDLE file = CreateFileA(archive.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    int last = -1;
    EXPECT_EQ(platform::ExtractArchive(archive, folder, [&](int percent) { last = percent; }), 1);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(platform::FileSize(folder + "\\a\\影视.txt"), 100000);
    DeleteFileA((folder + "\\a\\影视.txt").c_str());
    RemoveDirectoryA((folder + "\\a").c_str());
    RemoveDirectoryA(folder.c_str());
    DeleteFileA(archive.c_str());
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

}  // namespace
