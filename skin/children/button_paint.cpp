/*
 * Paints a push button from a strip of ready-drawn faces. DrawSkinnedButton settles the scale,
 * takes the control bitmap for it, picks the face by the button's state and stretches that face
 * into an off-screen bitmap. The text goes on top before the result reaches the caller's DC. The
 * engine's child paint kit must exist, otherwise nothing is drawn.
 */
#include "skin/children/button_paint.h"

#include "platform/handles.h"
#include "skin/paint/frame_metrics.h"
#include "skin/paint/sheet_art.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/toolkit/wide_text.h"
#include "skin/toolkit/window_text.h"

namespace skin {
namespace {

// The push faces: normal, hover, pressed and disabled side by side from (0, 0).
constexpr int kFaceWidth = 40, kFaceHeight = 23, kFaceBorder = 5;

// A button on a skinned frame is drawn at the frame's scale, any other at its window's.
platform::DpiScale ButtonScale(HWND button) {
    // A nonzero Velkin_Dpi on the top-level window is what marks it as a skinned frame here.
    const HWND root = GetAncestor(button, GA_ROOT);
    return root && GetWindowValue(root, Velkin_Dpi) ? FrameScale(root) : platform::WindowScale(button);
}

// The result is a column index, which the caller multiplies by the face width. Being disabled is
// tested first, so a stale hover or pressed state cannot show.
int FaceColumn(HWND button) {
    if (!IsWindowEnabled(button)) return 3;
    switch (GetWindowValue(button, Velkin_DrawState)) {
        case PressedLook: return 2;
        case HoverLook: return 1;
        default: return 0;
    }
}

}  // namespace

void NineSliceBlt(HDC dc, RECT d, RECT o, RECT i) {
    const EngineState* engine = Engine();
    if (!engine || !engine->childPaintKit) return;
    NineSliceBlt(dc, engine->childPaintKit->hdc.get(), d, o, i);
}

// The border widths come from the gap between `o` and `i`. For the pressed face at 96 DPI, o =
// {80, 0, 120, 23} and i = {85, 5, 115, 18} give borders of 5 and an inner piece of 30 x 13; on a
// 100 x 30 button that piece is stretched to 90 x 20. `d` must be at least as large as the borders
// together, as StretchBlt mirrors on a negative size.
void NineSliceBlt(HDC dc, HDC source, RECT d, RECT o, RECT i) {
    const int l = i.left - o.left, t = i.top - o.top, r = o.right - i.right, b = o.bottom - i.bottom;
    const int innerWidth = i.right - i.left, innerHeight = i.bottom - i.top;
    const int middleWidth = d.right - d.left - l - r, middleHeight = d.bottom - d.top - t - b;
    BitBlt(dc, d.left, d.top, l, t, source, o.left, o.top, SRCCOPY);
    StretchBlt(dc, d.left + l, d.top, middleWidth, t, source, i.left, o.top, innerWidth, t, SRCCOPY);
    BitBlt(dc, d.right - r, d.top, r, t, source, i.right, o.top, SRCCOPY);
    StretchBlt(dc, d.left, d.top + t, l, middleHeight, source, o.left, i.top, l, innerHeight, SRCCOPY);
    StretchBlt(dc, d.left + l, d.top + t, middleWidth, middleHeight, source, i.left, i.top,
               innerWidth, innerHeight, SRCCOPY);
    StretchBlt(dc, d.right - r, d.top + t, r, middleHeight, source, i.right, i.top, r,
               innerHeight, SRCCOPY);
    BitBlt(dc, d.left, d.bottom - b, l, b, source, o.left, i.bottom, SRCCOPY);
    StretchBlt(dc, d.left + l, d.bottom - b, middleWidth, b, source, i.left, i.bottom, innerWidth,
               b, SRCCOPY);
    BitBlt(dc, d.right - r, d.bottom - b, r, b, source, i.right, i.bottom, SRCCOPY);
}

void DrawSkinnedButton(HWND button, HDC dc) {
    EngineState* engine = Engine();
    if (!engine || !engine->childPaintKit) return;
    ChildPaintKit& kit = *engine->childPaintKit;
    const platform::DpiScale art(ArtDpiFor(ButtonScale(button)));
    const HDC faces = ControlFacesAt(kit, art.dpi());
    if (!faces) return;
    const SIZE size = WindowSize(button);
    const RECT whole{0, 0, size.cx, size.cy};

    // The bitmap is made to match the kit's DC, because a new memory DC holds a monochrome bitmap
    // and would pass that format on. The guards are declared after both handles and so end before
    // them.
    platform::UniqueDC memory(CreateCompatibleDC(kit.hdc.get()));
    platform::UniqueBitmap bitmap(CreateCompatibleBitmap(kit.hdc.get(), size.cx, size.cy));
    if (!memory || !bitmap) return;
    const platform::SelectGuard selectedBitmap(memory.get(), bitmap.get());
    auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a button that was never given a font.
    const platform::SelectGuard selectedFont(memory.get(), font ? font : kit.defaultFont);
    SetBkMode(memory.get(), TRANSPARENT);

    // The faces' places and border on the bitmap drawn for the scale.
    const int width = art(kFaceWidth), height = art(kFaceHeight), border = art(kFaceBorder);
    // At 192 DPI a face is 80 wide, so the hover face starts at x = 80 and the disabled one at
    // 240.
    const int x = FaceColumn(button) * width;
    FillRect(memory.get(), &whole, kit.faceBrush.get());
    NineSliceBlt(memory.get(), faces, whole, RECT{x, 0, x + width, height},
                 RECT{x + border, border, x + width - border, height - border});
    const std::string text = WindowTextOf(button);
    if (!text.empty()) {
        RECT textArea = whole;
        // Without DT_NOPREFIX, an & in the text underlines the next character instead of being
        // shown.
        DrawTextW(memory.get(), AnsiToWide(text).c_str(), -1, &textArea,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    }
    BitBlt(dc, 0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace skin
