// The engine-wide drawing resources (`EngineResources`) and the child-control painting kit
// (`ChildPaintKit`), and how engine start makes them.
#pragma once
#include <windows.h>

#include <map>

#include "platform/dpi_scale.h"
#include "platform/handles.h"
#include "skin/toolkit/gdiplus_api.h"
#include "skin/toolkit/image.h"

namespace skin {

struct ApplicationIcon {
    HICON handle = nullptr;
    bool fromShell = false;
    // Icons from the module's resources are shared by the system; the shell's one is ours.
    platform::UniqueIcon shellIcon;
};

// The first of: icon resource 129, 128, "DEFAULT_ICON" of `instance`, then the shell's icon
// for ".exe" files, taken even when the shell gives none.
ApplicationIcon LoadApplicationIcon(HINSTANCE instance);

// The caption's and the items' fonts at one scale.
struct LabelFonts {
    OwnedFont caption;
    OwnedFont item;
};

struct EngineResources {
    LoadedImage SpriteSheet;
    std::map<int, LoadedImage> ScaledSheets;  // by DPI, loaded as frames at other scales need them
    SolidFill HaloBrush;
    SolidFill TextBrush;
    OwnedPen FramePen;
    OwnedFont CaptionFont;
    OwnedFont ItemFont;
    std::map<int, LabelFonts> ScaledFonts;  // by DPI, made as frames at other scales need them
    OwnedStringFormat CenterFormat;
    OwnedStringFormat LeftFormat;
    ApplicationIcon AppIcon;
    platform::UniqueIcon DefaultItemIcon;
    SolidFill ThemeBrush;
    UINT BackgroundWidth = 0;
    UINT BackgroundHeight = 0;
    COLORREF BackgroundColor = 0;
    SolidFill FaceFill;
};

// A control bitmap selected into a memory DC of its own.
struct ControlFaces {
    // Declared first so that it is deleted after the DC it is selected into.
    platform::UniqueBitmap bitmap;
    platform::UniqueDC dc;
};

struct ChildPaintKit {
    // Declared first so that it is deleted after the DC it is selected into.
    platform::UniqueBitmap controlBitmap;
    platform::UniqueDC hdc;
    std::map<int, ControlFaces> scaledFaces;  // by DPI, made as buttons at other scales need them
    HFONT defaultFont = nullptr;  // a stock font
    platform::UniqueBrush faceBrush;
    COLORREF faceColor = 0;

    ChildPaintKit() = default;
    ChildPaintKit(const ChildPaintKit&) = delete;
    ChildPaintKit& operator=(const ChildPaintKit&) = delete;
};

// Sprite sheet, brushes, pen, fonts, string formats and the default item icon.
void CreateDrawingResources(EngineResources& resources);

// The caption's font at `scale`: `CaptionFont` at the design scale, else made on first use.
GpFont* CaptionFontAt(EngineResources& resources, platform::DpiScale scale);
GpFont* ItemFontAt(EngineResources& resources, platform::DpiScale scale);

// The DC holding the control bitmap drawn for `artDpi` (one of kArtDpis): `hdc` at the design
// scale, else made on first use; null when it cannot be made.
HDC ControlFacesAt(ChildPaintKit& kit, int artDpi);

// The control bitmap in its memory DC, the default font and the face colour with its brushes.
void CreateChildPaintKit(ChildPaintKit& kit, EngineResources& resources);

}  // namespace skin
