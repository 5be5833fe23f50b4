/*
 * Passes the skin object's calls on to the engine state, the frame functions and the window
 * properties. A new picture, theme colour or face colour follows one path: the shared resources
 * are renewed first, then RepaintAll composes the attached frames from them. Whatever reads
 * Engine() here dereferences it unchecked, so the engine state must exist before such a call.
 */
#include "skin/engine.h"

#include "platform/handles.h"
#include "skin/children/children.h"
#include "skin/toolkit/colors_fonts.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/properties.h"
#include "skin/toolkit/window_dc.h"
#include "skin/state/state.h"

namespace skin {

SkinEngine::~SkinEngine() = default;

std::unique_ptr<SkinEngine> SkinEngine::Copy() const { return std::make_unique<SkinEngine>(); }

// A failed load returns before ApplyBackground, so the derived size, colour and brush stay as they
// were and nothing is repainted.
bool SkinEngine::LoadBackgroundFromBytes(ByteSpan bytes) {
    if (!Engine()->BackgroundImage->LoadFromBytes(bytes)) return false;
    ApplyBackground();
    return true;
}

bool SkinEngine::LoadBackgroundFromFile(const std::string& path) {
    if (!Engine()->BackgroundImage->LoadFromFile(path)) return false;
    ApplyBackground();
    return true;
}

void SkinEngine::ApplyBackground() {
    EngineState& engine = *Engine();
    EngineResources& resources = engine.resources;
    resources.BackgroundWidth = engine.BackgroundImage->GetWidth();
    resources.BackgroundHeight = engine.BackgroundImage->GetHeight();
    resources.BackgroundColor = GetAverageColor(engine.BackgroundImage->GetImage());
    // Built from the average just stored, so the colour has to be computed first.
    resources.ThemeBrush = CreateSolidFill(ColorToArgb(resources.BackgroundColor, 255));
    RepaintAll();
}

// Scaling the whole image down to one pixel lets GDI+ do the blending; that pixel is then read
// back.
COLORREF SkinEngine::GetAverageColor(GpImage* image) {
    platform::UniqueDC memory;
    platform::UniqueBitmap pixel;
    {
        ScreenDC screen;
        memory.reset(CreateCompatibleDC(screen.get()));
        // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible
        // with it would have no colours.
        pixel.reset(CreateCompatibleBitmap(screen.get(), 1, 1));
    }
    // Declared last, so it is destroyed first and the bitmap is deselected before bitmap and DC
    // are freed.
    platform::SelectGuard selected(memory.get(), pixel.get());
    if (OwnedGraphics graphics = GraphicsFromDC(memory.get()))
        gdip::GdipDrawImageRect(graphics.get(), image, 0, 0, 1, 1);
    return GetPixel(memory.get(), 0, 0);
}

int SkinEngine::SetThemeColor(COLORREF colour) {
    EngineState& engine = *Engine();
    engine.BackgroundImage->Dispose();
    engine.resources.ThemeBrush = CreateSolidFill(ColorToArgb(colour, 255));
    RepaintAll();
    return 1;
}

bool SkinEngine::AttachWindow(HWND window, const AttachSettings& settings) {
    // The qualifier matters: a plain AttachWindow would find this member and recurse without end.
    return skin::AttachWindow(window, settings);
}

void SkinEngine::EnableChildSkinning() {
    EngineState& engine = *Engine();
    // AttachWindow reads this flag, so frames attached later get their children skinned too; the
    // loop serves those already attached.
    engine.ChildSkinningEnabled = true;
    for (const auto& record : engine.windowList) {
        SkinChildren(record->hwnd);
        if (IsWindowVisible(record->hwnd)) InvalidateRect(record->hwnd, nullptr, TRUE);
    }
}

void SkinEngine::RepaintAll() {
    for (const auto& record : Engine()->windowList) {
        // Invalidating alone would show the old picture, since FrameWindowProc answers WM_PAINT
        // from the cache.
        PaintFrame(record->hwnd, 1);
        InvalidateRect(record->hwnd, nullptr, TRUE);
    }
}

int SkinEngine::AddItem(WindowRecord& record, ItemType type, CaptionKind kind, int x, int y,
                        int width, int height, const std::string& text, HICON icon) {
    return skin::AddItem(record, type, kind, x, y, width, height, text, icon);
}

void SkinEngine::SetHelpClickHandler(HWND window, Procedure procedure) {
    SetWindowValue(window, Velkin_Event_HelpClick, reinterpret_cast<intptr_t>(procedure));
}

void SkinEngine::SetMainMenuClickHandler(HWND window, Procedure procedure) {
    SetWindowValue(window, Velkin_Event_MainMenuClick, reinterpret_cast<intptr_t>(procedure));
}

// An omitted minimum overwrites the stored one: after attaching with minWidth 400,
// EnableResize(window) leaves 150 by 100.
bool SkinEngine::EnableResize(HWND window, std::optional<int> minWidth,
                              std::optional<int> minHeight) {
    if (!LookupWindowRecord(window)) return false;
    SetWindowValue(window, Velkin_bSizeBox, 1);
    SetWindowValue(window, Velkin_MinWidth, minWidth.value_or(kDefaultMinWidth));
    SetWindowValue(window, Velkin_MinHeight, minHeight.value_or(kDefaultMinHeight));
    ChangeWindowStyle(window, 0, WS_THICKFRAME);
    PaintFrame(window, 1);  // the size grip appears
    return true;
}

void SkinEngine::SetFaceColor(COLORREF colour) {
    EngineState& engine = *Engine();
    ChildPaintKit& kit = *engine.childPaintKit;
    if (colour == kSystemFaceColor) colour = GetSysColor(COLOR_BTNFACE);
    if (colour == kit.faceColor) return;
    kit.faceColor = colour;
    kit.faceBrush.reset(CreateSolidBrush(colour));
    engine.resources.FaceFill = CreateSolidFill(ColorToArgb(colour, 255));
    RepaintAll();
}

COLORREF SkinEngine::GetFaceColor() { return Engine()->childPaintKit->faceColor; }

}  // namespace skin
