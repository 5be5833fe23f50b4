#include "main/skinning.h"

#include "main/channels.h"
#include "main/commands.h"
#include "main/main_window.h"
#include "platform/controls/browser_box.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"

namespace lumora {
namespace {

const char kStatusText[] = "Lumora影视：为你提供方便";

}  // namespace

void SkinMainWindow(HWND window) {
    skin::SkinEngine& skinObject = *skin::SkinObject();
    skin::AttachSettings settings;  // banner, status strip and least size keep their defaults
    settings.minimizeButton = true;
    settings.maximizeButton = true;
    settings.helpButton = true;
    settings.mainMenuButton = true;
    settings.resizable = true;
    skinObject.AttachWindow(window, settings);
    skinObject.EnableChildSkinning();
    skinObject.SetMainMenuClickHandler(window, ShowFileMenu);
    skinObject.SetHelpClickHandler(window, ShowVersionBox);
    skinObject.SetStatusText(window, kStatusText);
    AddChannelBar(window);
    // After the bar and the status text, readers get the page.
    skinObject.SetContentWindow(window, MainBrowserBox()->hwnd());
}

}  // namespace lumora
