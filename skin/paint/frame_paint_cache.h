// What the frame painter keeps for a composed frame between compositions, besides the surfaces
// in its properties: the drawing memo, so that a live resize does not draw again what it drew a
// step before. It goes with the window's surfaces and with the engine.
#pragma once
#include <windows.h>

#include "skin/paint/drawing_memo.h"

namespace skin {

struct FramePaintCache {
    DrawingMemo memo;
};

// Made on first use; null without a running engine.
FramePaintCache* PaintCacheOf(HWND window);

// Nothing happens for a window that has none.
void ForgetPaintCache(HWND window);

}  // namespace skin
