// MainWindow handed to the skin engine: painted frame, caption buttons, status text, channel bar.
#pragma once
#include <windows.h>

namespace lumora {

void SkinMainWindow(HWND window);

}  // namespace lumora
