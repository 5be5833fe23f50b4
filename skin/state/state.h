// The engine's process-wide state and the small operations on it that the whole engine shares.
#pragma once
#include <windows.h>

#include <map>
#include <memory>

#include "skin/toolkit/gdiplus_api.h"
#include "skin/toolkit/image.h"
#include "skin/state/records.h"
#include "skin/state/resources.h"

namespace skin {

class SkinEngine;
struct FramePaintCache;

struct EngineState {
    EngineState();
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // Members go in reverse order: every GDI+ object below is gone before GDI+ shuts down.
    std::unique_ptr<GdiplusSession> gdiplus;
    EngineResources resources;
    std::unique_ptr<SkinEngine> skinObject;
    std::unique_ptr<ChildPaintKit> childPaintKit;
    std::unique_ptr<SkinImage> BackgroundImage;
    WindowList windowList;
    bool ChildSkinningEnabled = false;
    // What the frame painter keeps for each composed frame from one composition to the next.
    std::map<HWND, std::unique_ptr<FramePaintCache>> paintCaches;
    // Frames whose composition is held (CompositionHold), and whether one was asked for since.
    std::map<HWND, bool> heldFrames;
};

// The running engine: from StartSkinEngine phase 1 until StopSkinEngine, otherwise null.
EngineState* Engine();
// Engine start and stop make and drop the one instance.
EngineState& CreateEngineState();
void DestroyEngineState();

// The window's record when its `Velkin_DUIIndex` names a position in the window list, else null.
WindowRecord* LookupWindowRecord(HWND window);

// Appends the record of a newly attached window and stores its position in `Velkin_DUIIndex`.
int32_t AppendWindowRecord(std::unique_ptr<WindowRecord> record);

// Takes the first record of a destroyed window out of the list and numbers the remaining
// windows' `Velkin_DUIIndex` 1..n again; the window itself reads 0 afterwards.
bool RemoveWindowRecord(HWND window);

// Clears `remove`, sets `add`; false and no change when the style stays the same. The frame is
// not recomputed here (no SetWindowPos).
bool ChangeWindowStyle(HWND window, LONG remove, LONG add = 0);

// The child paint kit's brush of the face colour; null while the engine has none.
HBRUSH FaceBrush();

// Installs `procedure` and keeps the one it replaces in `Skorvane_WndProc`, unless the engine
// already subclassed the window (with any procedure).
void SubclassOnce(HWND window, WNDPROC procedure);

// Passes a message on to the procedure in the window's `Skorvane_WndProc`; 0 when it has none.
LRESULT CallPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
