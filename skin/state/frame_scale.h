// The scale a frame is laid out and drawn at: the window's DPI when it was attached, and every
// DPI the system has announced for it since.
#pragma once
#include <windows.h>

#include "platform/dpi_scale.h"

namespace skin {

platform::DpiScale FrameScale(HWND frame);
void SetFrameScale(HWND frame, platform::DpiScale scale);

}  // namespace skin
