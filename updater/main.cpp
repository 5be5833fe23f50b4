// Pirvex: start and end of the updater.
#include <windows.h>

#include "platform/download/download.h"
#include "platform/form.h"
#include "skin/state/lifecycle.h"
#include "updater/updater_state.h"
#include "updater/updater_window.h"

namespace {

void EndUpdater() {
    // A handler stuck past the wait ends with the process, which says so in its exit code: the
    // next run continues the download, and the journal settles a swap it left under way.
    if (!pirvex::StopHandlingEvents()) TerminateProcess(GetCurrentProcess(), ERROR_TIMEOUT);
    platform::DownloadHandle task = pirvex::State().taskHandle;
    pirvex::ReleaseUpdaterState();
    platform::StopDownload(task);  // a download still running ends with the program
    skin::DestroySkinObject();
    skin::StopSkinEngine();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    platform::InitializeRuntime();
    pirvex::CreateUpdaterState();
    skin::StartSkinEngine(skin::StartPhase::Objects);
    platform::RegisterEndRoutine(EndUpdater);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    pirvex::LoadUpdaterWindow();
    return platform::RunMessageLoop();
}
