/*
 * Ties windows to their records in the engine's list. Each window carries its record's position,
 * counted from 1, as a window value, so a lookup needs no search; appending sets that number and
 * removal renumbers the windows that stay. The remaining helpers change style bits and pass
 * messages on to the window procedure kept with the window.
 */
#include "skin/state.h"

#include "skin/engine.h"
#include "skin/frame_surfaces.h"
#include "skin/properties.h"

namespace skin {

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

WindowRecord* LookupWindowRecord(HWND window) {
    EngineState* engine = Engine();
    if (!engine) return nullptr;
    return engine->windowList.at(GetWindowValue(window, Velkin_DUIIndex));
}

int32_t AppendWindowRecord(std::unique_ptr<WindowRecord> record) {
    EngineState* engine = Engine();
    if (!engine || !record) return 0;
    // Read before the move below, which leaves `record` null.
    HWND window = record->hwnd;
    const int32_t position = engine->windowList.Append(std::move(record));
    SetWindowValue(window, Velkin_DUIIndex, position);
    return position;
}

bool RemoveWindowRecord(HWND window) {
    // Only a destroyed window loses its record; its drawing surfaces go with it.
    ReleaseFrameSurfaces(window);
    EngineState* engine = Engine();
    if (!engine || !engine->windowList.RemoveFirst(window)) return false;
    // A stale index would make the window look up another window's record.
    SetWindowValue(window, Velkin_DUIIndex, 0);
    int32_t position = 0;
    // With three records, removing the second turns the third window's 3 into 2.
    for (const auto& record : engine->windowList)
        SetWindowValue(record->hwnd, Velkin_DUIIndex, ++position);
    return true;
}

bool ChangeWindowStyle(HWND window, LONG remove, LONG add) {
    const LONG old = GetWindowLongA(window, GWL_STYLE);
    // Removal comes first, so a bit in both masks ends up set.
    const LONG changed = (old & ~remove) | add;
    if (changed == old) return false;
    SetWindowLongA(window, GWL_STYLE, changed);
    return true;
}

LRESULT CallPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowValue(window, Skorvane_WndProc));
    if (!previous) return 0;
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace skin
