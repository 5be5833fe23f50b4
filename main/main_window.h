// MainWindow: its form, its created, size and tray handlers, and the browser box layout.
#pragma once
#include <windows.h>

#include "platform/form.h"

namespace platform {
class BrowserBox;
class PictureBox;
}  // namespace platform

namespace lumora {

extern const char kProgramTitle[];  // "Lumora影视V" + the version, and the credit

// Loads MainWindow from its form (runs OnCreated); null when the window could not be made.
platform::Form* LoadMainWindow();
platform::Form* MainWindow();
platform::BrowserBox* MainBrowserBox();  // 超文本浏览框1
platform::PictureBox* MainPictureBox();  // 图片框1

// Sends the manifest's request ahead of OnCreated, which then takes its answer instead of
// asking only then: the answer comes while the window and its controls are being made.
void StartManifestFetch();

void OnCreated();
void OnSizeChanged();
void OnTrayEvent(int kind);
void InstallTrayIcon();

// The browser box's place for a client area of width x height at `scale`; never negative.
RECT BrowserBoxPlace(int width, int height, platform::DpiScale scale);

}  // namespace lumora
