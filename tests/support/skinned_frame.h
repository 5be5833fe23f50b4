// A window set up the way attaching it leaves it just before its first frame composition, for
// tests and demos of the frame painter while the attach itself is not at hand:
//  - a WS_POPUP window (no system frame) of the class "LumoraTestForm" with DefWindowProcA as
//    its form procedure, subclassed by StandInFrameProc, the old procedure in
//    `Skorvane_WndProc`;
//  - `Velkin_BannerHeight`, `Velkin_StatusHeight`, `Velkin_MaximizeBox`, `Velkin_bSizeBox`,
//    `Velkin_MinWidth` and `Velkin_MinHeight` as given;
//  - a `WindowRecord` in the window list (its position in `Velkin_DUIIndex`) with the caption
//    buttons close, maximize, restore, minimize, main menu and help (each at x 0, y 1, 19 high,
//    close 40 wide, the others 27), then the status-text item (x 0, y 1, 27 x 19) when the
//    status height is above 0;
//  - for a maximized frame `Velkin_Maximize` 1 and the maximize button hidden, otherwise
//    `Velkin_Maximize` 0 and the restore button hidden.
// The window is not composed: the test calls PaintFrame. The engine must be running.
#pragma once
#include <windows.h>

#include <string>
#include <utility>

#include "skin/records.h"

namespace skintest {

struct FrameSetup {
    int x = 0, y = 0;
    int width = 800, height = 600;
    int bannerHeight = 80;
    int statusHeight = 26;
    bool resizable = true;
    bool maximized = false;  // shown maximised: restore button, no size grip (the size stays)
    bool visible = false;
    std::string caption;

    FrameSetup& WithCaption(std::string text) { caption = std::move(text); return *this; }
    FrameSetup& WithStatusHeight(int height) { statusHeight = height; return *this; }
    FrameSetup& NotResizable() { resizable = false; return *this; }
    FrameSetup& ShownMaximized() { maximized = true; return *this; }
    FrameSetup& Shown() { visible = true; return *this; }
};

// Null when the window could not be made.
HWND CreateSkinnedFrame(const FrameSetup& setup);

// What the frame procedure does for the frame painter's copies and the skinned buttons on the
// frame: WM_ERASEBKGND and WM_PAINT from the cache, WM_DRAWITEM to OnDrawItem, and at
// WM_DESTROY the previous procedure back and the record (with the surfaces) gone. The rest
// goes to the previous procedure.
LRESULT CALLBACK StandInFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A toolbar item placed as the skin object adds one (x from `nextToolbarX`, y 27, 60 x 52; the
// first one selected); returns its position.
int AddStandInToolbarItem(HWND frame, const std::string& text, HICON icon);

}  // namespace skintest
