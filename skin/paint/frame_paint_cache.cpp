/*
 * Keeps one paint cache per window in the engine's state, keyed by the window handle.
 */
#include "skin/paint/frame_paint_cache.h"

#include "skin/state/state.h"

namespace skin {

FramePaintCache* PaintCacheOf(HWND window) {
    EngineState* engine = Engine();
    if (!engine) return nullptr;
    std::unique_ptr<FramePaintCache>& cache = engine->paintCaches[window];
    // A window seen for the first time has an empty slot, filled here.
    if (!cache) cache = std::make_unique<FramePaintCache>();
    return cache.get();
}

void ForgetPaintCache(HWND window) {
    if (EngineState* engine = Engine()) engine->paintCaches.erase(window);
}

}  // namespace skin
