// MainWindow handed to the skin engine: painted frame, caption buttons, status text, channel bar.
#pragma once
#include <windows.h>

namespace lumora {

extern const char kStatusText[];  // "Lumora影视：为你提供方便"

void SkinMainWindow(HWND window);

}  // namespace lumora
