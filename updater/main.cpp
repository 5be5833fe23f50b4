// Pirvex: start and end of the updater.
#include <windows.h>

#include "platform/form.h"
#include "skin/state/lifecycle.h"
#include "updater/updater_window.h"

namespace {

void EndUpdater() {
    // A step stuck past the wait ends with the process, which says so in its exit code: the
    // next run continues the download, and the journal settles a swap it left under way.
    if (!pirvex::EndUpdate()) TerminateProcess(GetCurrentProcess(), ERROR_TIMEOUT);
    skin::DestroySkinObject();
    skin::StopSkinEngine();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    platform::InitializeRuntime();
    skin::StartSkinEngine(skin::StartPhase::Objects);
    platform::RegisterEndRoutine(EndUpdater);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    pirvex::LoadUpdaterWindow();
    return platform::RunMessageLoop();
}
