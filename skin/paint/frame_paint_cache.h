// What the frame painter keeps for a composed frame between compositions, besides the surfaces
// in its properties: the drawing memo and a spare bitmap for each surface. A live resize then
// neither draws again what it drew a step before nor makes and first-touches two window-sized
// bitmaps at every step. It goes with the window's surfaces and with the engine.
#pragma once
#include <windows.h>

#include "platform/handles.h"
#include "skin/paint/drawing_memo.h"

namespace skin {

struct FramePaintCache {
    DrawingMemo memo;
    // The bitmaps each surface had before its current one.
    platform::UniqueBitmap spareCache;
    platform::UniqueBitmap spareBack;
};

// Made on first use; null without a running engine.
FramePaintCache* PaintCacheOf(HWND window);

// Nothing happens for a window that has none.
void ForgetPaintCache(HWND window);

}  // namespace skin
