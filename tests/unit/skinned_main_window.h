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

// The program's start up to its loaded window, with the portal offering no newer version.
inline void StartMainWindowInProcess() {
    InitializeRuntimeOnce();
    PortalReset();
    PortalPutFile("/update.txt", "Lumora|3.18|" + PortalUrl() + "/none.zip");
    lumora::CreateProgramState();
    skin::StartSkinEngine(skin::StartPhase::Objects);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    ASSERT_TRUE(lumora::LoadMainWindow());
}

// The program's end routine, in its order, after the window has gone.
inline void EndMainProgramInProcess() {
    skin::DestroySkinObject();
    lumora::ReleaseProgramState();
    skin::StopSkinEngine();
}

class SkinnedMainWindowInProcess : public testing::Test {
protected:
    static void SetUpTestSuite() { StartMainWindowInProcess(); }
    static void TearDownTestSuite() {
        if (lumora::MainWindow()) lumora::MainWindow()->Destroy();
        EndMainProgramInProcess();
        PortalReset();
    }
    static HWND hwnd() { return lumora::MainWindow()->hwnd(); }
    static skin::WindowRecord& record() { return *skin::LookupWindowRecord(hwnd()); }
    // The middle of channel `row` (1..12) in the window's client area.
    static POINT ChannelCentre(int row) { return POINT{5 + 62 * (row - 1) + 30, 27 + 26}; }
    // A press and release in the middle of channel `row`, sent.
    static void Click(int row) {
        const POINT centre = ChannelCentre(row);
        SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        SendMessageA(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }
};

}  // namespace testsupport
