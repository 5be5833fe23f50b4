// MainWindow: its form, its created, size and tray handlers, and the browser box layout.
#pragma once
#include <windows.h>

#include "platform/form.h"

namespace lumora {

extern const char kProgramTitle[];  // "Lumora影视V3.18" and the credit

// Loads MainWindow from its form (runs OnCreated); null when the window could not be made.
platform::Form* LoadMainWindow();
platform::Form* MainWindow();

void OnCreated();
void OnSizeChanged();
void OnTrayEvent(int kind);
void InstallTrayIcon();

// The browser box's place for a client area of width x height; never negative.
RECT BrowserBoxPlace(int width, int height);

}  // namespace lumora
