// One item of a frame drawn onto a surface: a caption button, a toolbar item or the status text.
#pragma once
#include <windows.h>

#include "platform/dpi_scale.h"
#include "skin/toolkit/gdiplus_api.h"
#include "skin/state/records.h"

namespace skin {

class SurfacePainter;

// The look follows the item's hover, pressed and selected flags. GDI+ parts go through
// `graphics`, the toolbar icon through GDI on `dc`; both must address the same surface. The
// item's place is in device pixels; `scale` is its frame's, by which the icon, the label's line
// and its font are sized.
void DrawItem(const SkinItem& item, HDC dc, GpGraphics* graphics, platform::DpiScale scale);

// The same through a painter, which may copy pieces from the frame's last composition.
void DrawItem(const SkinItem& item, SurfacePainter& painter, platform::DpiScale scale);

// Every pixel DrawItem can change: the item's rect, and around a toolbar label that runs
// beyond it the label's reach as measured through `graphics`.
RECT ItemReach(const SkinItem& item, GpGraphics* graphics, platform::DpiScale scale);

}  // namespace skin
