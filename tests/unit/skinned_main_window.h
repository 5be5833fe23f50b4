// The main program's window in this process, loaded from its form with the portal answering, so
// that OnCreated runs to its end and the window is skinned with its channel bar.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "main/main_window.h"
#include "main/program_state.h"
#include "platform/form.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"
#include "skin/state/state.h"
#include "tests/support/portal_client.h"

namespace testsupport {

// The form runtime is set up once per process.
inline void InitializeRuntimeOnce() {
    static const bool initialized = (platform::InitializeRuntime(), true);
    (void)initialized;
}

class SkinnedMainWindowInProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitializeRuntimeOnce();
        PortalReset();
        PortalPutFile("/update.txt", "Lumora|3.18|" + PortalUrl() + "/none.zip");
        lumora::CreateProgramState();
        skin::StartSkinEngine(skin::StartPhase::Objects);
        skin::StartSkinEngine(skin::StartPhase::Resources);
        ASSERT_TRUE(lumora::LoadMainWindow());
    }
    static void TearDownTestSuite() {
        if (lumora::MainWindow()) lumora::MainWindow()->Destroy();
        skin::DestroySkinObject();
        lumora::ReleaseProgramState();
        skin::StopSkinEngine();
        PortalReset();
    }
    static HWND hwnd() { return lumora::MainWindow()->hwnd(); }
    static skin::WindowRecord& record() { return *skin::LookupWindowRecord(hwnd()); }
    // A press and release in the middle of channel `row` (1..12), sent.
    static void Click(int row) {
        LPARAM centre = MAKELPARAM(5 + 62 * (row - 1) + 30, 27 + 26);
        SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessageA(hwnd(), WM_LBUTTONUP, 0, centre);
    }
};

}  // namespace testsupport
