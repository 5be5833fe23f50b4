/*
 * Holds the single engine instance and ties windows to it through their properties. A window finds
 * its record by the position stored in `Velkin_DUIIndex`, so each change to the list must go
 * together with an update of those properties. Most operations here first check that an engine
 * exists and report null, 0 or false without one.
 */
#include "skin/state/state.h"

#include "skin/engine.h"
#include "skin/paint/frame_paint_cache.h"
#include "skin/state/properties.h"

namespace skin {

namespace {

std::unique_ptr<EngineState> g_engine;

}  // namespace

// Defined here because the header only forward-declares `SkinEngine` and `FramePaintCache`, and
// their `unique_ptr` members need the full types.
EngineState::EngineState() = default;
EngineState::~EngineState() = default;

EngineState* Engine() { return g_engine.get(); }

EngineState& CreateEngineState() {
    g_engine = std::make_unique<EngineState>();
    return *g_engine;
}

// `reset` clears the pointer before deleting, so `Engine()` already returns null while the members
// are destroyed.
void DestroyEngineState() { g_engine.reset(); }

WindowRecord* LookupWindowRecord(HWND window) {
    EngineState* engine = Engine();
    if (!engine) return nullptr;
    // An unset property reads 0, which is outside 1..size and so gives null.
    return engine->windowList.at(GetWindowValue(window, Velkin_DUIIndex));
}

int32_t AppendWindowRecord(std::unique_ptr<WindowRecord> record) {
    EngineState* engine = Engine();
    if (!engine || !record) return 0;
    // Read before the move, which leaves `record` empty.
    HWND window = record->hwnd;
    const int32_t position = engine->windowList.Append(std::move(record));
    SetWindowValue(window, Velkin_DUIIndex, position);
    return position;
}

bool RemoveWindowRecord(HWND window) {
    EngineState* engine = Engine();
    if (!engine || !engine->windowList.RemoveFirst(window)) return false;
    // A stale index would make the window look up another window's record.
    SetWindowValue(window, Velkin_DUIIndex, 0);
    // Renumbers in list order: after the first of three goes, positions 2 and 3 become 1 and 2.
    int32_t position = 0;
    for (const auto& record : engine->windowList)
        SetWindowValue(record->hwnd, Velkin_DUIIndex, ++position);
    return true;
}

bool ChangeWindowStyle(HWND window, LONG remove, LONG add) {
    const LONG old = GetWindowLongA(window, GWL_STYLE);
    // Removal comes first, so a bit named in both masks ends up set.
    const LONG changed = (old & ~remove) | add;
    if (changed == old) return false;
    SetWindowLongA(window, GWL_STYLE, changed);
    return true;
}

HBRUSH FaceBrush() {
    const EngineState* engine = Engine();
    return engine && engine->childPaintKit ? engine->childPaintKit->faceBrush.get() : nullptr;
}

void SubclassOnce(HWND window, WNDPROC procedure) {
    // A second install would save the engine's own procedure as the previous one, and passing
    // messages on could then loop.
    if (GetWindowValue(window, Skorvane_WndProc)) return;
    const LONG_PTR previous =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetWindowValue(window, Skorvane_WndProc, previous);
}

LRESULT CallPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowValue(window, Skorvane_WndProc));
    if (!previous) return 0;
    // The saved value may be a special handle rather than a plain address, so it must go through
    // `CallWindowProcW`.
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace skin
