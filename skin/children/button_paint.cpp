#include "skin/children/button_paint.h"

#include "platform/handles.h"
#include "skin/paint/frame_metrics.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/toolkit/wide_text.h"
#include "skin/toolkit/window_text.h"

namespace skin {
namespace {

// The push faces: normal, hover, pressed and disabled side by side from (0, 0).
constexpr int kFaceWidth = 40, kFaceHeight = 23, kFaceBorder = 5;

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
    const HDC source = engine->childPaintKit->hdc.get();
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
    const EngineState* engine = Engine();
    if (!engine || !engine->childPaintKit) return;
    const ChildPaintKit& kit = *engine->childPaintKit;
    const SIZE size = WindowSize(button);
    const RECT whole{0, 0, size.cx, size.cy};

    platform::UniqueDC memory(CreateCompatibleDC(kit.hdc.get()));
    platform::UniqueBitmap bitmap(CreateCompatibleBitmap(kit.hdc.get(), size.cx, size.cy));
    if (!memory || !bitmap) return;
    const platform::SelectGuard selectedBitmap(memory.get(), bitmap.get());
    auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    const platform::SelectGuard selectedFont(memory.get(), font ? font : kit.defaultFont);
    SetBkMode(memory.get(), TRANSPARENT);

    const int x = FaceColumn(button) * kFaceWidth;
    FillRect(memory.get(), &whole, kit.faceBrush.get());
    NineSliceBlt(memory.get(), whole, RECT{x, 0, x + kFaceWidth, kFaceHeight},
                 RECT{x + kFaceBorder, kFaceBorder, x + kFaceWidth - kFaceBorder,
                      kFaceHeight - kFaceBorder});
    const std::string text = WindowTextOf(button);
    if (!text.empty()) {
        RECT textArea = whole;
        DrawTextW(memory.get(), AnsiToWide(text).c_str(), -1, &textArea,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    }
    BitBlt(dc, 0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace skin
