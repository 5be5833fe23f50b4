/*
 * Keeps one entry per held frame in the engine's heldFrames, false until HeldBack turns down a
 * redraw; the hold that made the entry removes it and, if it was turned true, composes the frame.
 */
#include "skin/paint/composition_hold.h"

#include "skin/paint/paint_frame.h"
#include "skin/state/state.h"

namespace skin {

CompositionHold::CompositionHold(HWND frame) : frame_(frame), taken_(false) {
    EngineState* engine = Engine();
    if (!engine) return;
    taken_ = engine->heldFrames.emplace(frame, false).second;
}

CompositionHold::~CompositionHold() {
    EngineState* engine = Engine();
    if (!taken_ || !engine) return;
    const auto held = engine->heldFrames.find(frame_);
    if (held == engine->heldFrames.end()) return;
    const bool wanted = held->second;
    // Erased before PaintFrame, which would otherwise find the frame still held and only note the
    // request.
    engine->heldFrames.erase(held);
    if (!wanted || !IsWindow(frame_)) return;
    PaintFrame(frame_, 1);
    InvalidateRect(frame_, nullptr, FALSE);
}

bool HeldBack(HWND frame) {
    EngineState* engine = Engine();
    if (!engine) return false;
    const auto held = engine->heldFrames.find(frame);
    if (held == engine->heldFrames.end()) return false;
    held->second = true;
    return true;
}

}  // namespace skin
