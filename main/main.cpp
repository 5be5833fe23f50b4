// Lumora影视: start and end of the main program.
#include <windows.h>

#include "common/update_layout.h"
#include "common/update_recovery.h"
#include "main/browser_emulation.h"
#include "main/main_window.h"
#include "main/program_state.h"
#include "platform/form.h"
#include "skin/state/lifecycle.h"

namespace {

void EndProgram() {
    skin::DestroySkinObject();
    lumora::ReleaseProgramState();
    skin::StopSkinEngine();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // An update broken off by a power cut or a killed updater is finished or undone first, so
    // what runs is one whole version.
    if (common::SettleUpdateAtMainStart()) return 0;
    platform::InitializeRuntime();
    // A failure leaves the old mode or scale: pages still show.
    lumora::ListForNewestDocumentMode();
    lumora::ListForPagesAtDisplayScale();
    lumora::CreateProgramState();
    lumora::StartManifestFetch();
    skin::StartSkinEngine(skin::StartPhase::Objects);
    platform::RegisterEndRoutine(EndProgram);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    // On the screen now: an update waiting to see this version running is finished.
    if (lumora::LoadMainWindow()) common::ConfirmMainProgramUp();
    return platform::RunMessageLoop();
}
