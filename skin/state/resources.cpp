/*
 * Builds the GDI+ and GDI objects that painting shares, and hands out variants for other scales.
 * `CreateDrawingResources` and `CreateChildPaintKit` fill the design-scale set; the `...At`
 * functions return that set directly or go to a map keyed by DPI, which is filled on first use. An
 * object that cannot be made is left empty instead of stopping the rest. GDI+ must be running
 * before its objects are made, and the paint kit must exist before `ControlFacesAt` is asked for
 * other scales.
 */
#include "skin/state/resources.h"

#include <shellapi.h>

#include "skin/toolkit/colors_fonts.h"
#include "skin/assets/embedded_images.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/label_face.h"
#include "skin/toolkit/window_dc.h"

namespace skin {
namespace {

// The top byte is alpha: 0x5A is 90 of 255, black at about 35%; the frame's 0x96 is 150, about
// 59%.
constexpr ARGB kHaloArgb = 0x5A000000;
constexpr ARGB kTextArgb = 0xFFFFFFFF;
constexpr ARGB kFrameArgb = 0x96000000;
constexpr int kFontSize = 12;  // pixels at the design scale
constexpr LANGID kChineseSimplified = 2052;

OwnedPen CreateFramePen() {
    GpPen* pen = nullptr;
    if (gdip::GdipCreatePen1(kFrameArgb, 1.0f, Gdiplus::UnitWorld, &pen) != Gdiplus::Ok)
        return OwnedPen();
    return OwnedPen(pen);
}

OwnedStringFormat CreateFormat(Gdiplus::StringAlignment align) {
    GpStringFormat* format = nullptr;
    if (gdip::GdipCreateStringFormat(0, kChineseSimplified, &format) != Gdiplus::Ok)
        return OwnedStringFormat();
    gdip::GdipSetStringFormatAlign(format, align);
    // Line alignment is the vertical direction, so both formats centre text in height and differ
    // only across.
    gdip::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
    return OwnedStringFormat(format);
}

LabelFonts& FontsAt(EngineResources& resources, platform::DpiScale scale) {
    // Creates an empty entry on first use. Map entries do not move when others are added, so the
    // returned reference stays good. If either font is missing, both are made again on the next
    // call.
    LabelFonts& fonts = resources.ScaledFonts[scale.dpi()];
    if (fonts.caption && fonts.item) return fonts;
    // The label face is looked up again: it is not kept, and a scale change is rare.
    const std::wstring face = LabelFace();
    const float size = static_cast<float>(scale(kFontSize));
    fonts.caption = CreateSkinFont(face, size, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    fonts.item = CreateSkinFont(face, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    return fonts;
}

}  // namespace

GpFont* CaptionFontAt(EngineResources& resources, platform::DpiScale scale) {
    // The design-scale fonts come from `CreateDrawingResources`, so the map holds only other
    // scales.
    if (scale.IsDesign()) return resources.CaptionFont.get();
    return FontsAt(resources, scale).caption.get();
}

GpFont* ItemFontAt(EngineResources& resources, platform::DpiScale scale) {
    if (scale.IsDesign()) return resources.ItemFont.get();
    return FontsAt(resources, scale).item.get();
}

ApplicationIcon LoadApplicationIcon(HINSTANCE instance) {
    ApplicationIcon icon;
    const char* const resources[] = {MAKEINTRESOURCEA(129), MAKEINTRESOURCEA(128), "DEFAULT_ICON"};
    for (const char* resource : resources) {
        icon.handle = LoadIconA(instance, resource);
        if (icon.handle) return icon;
    }
    SHFILEINFOA info{};
    // `SHGFI_USEFILEATTRIBUTES` makes the shell answer from the extension alone, so no such file
    // has to exist. `info` starts zeroed, which leaves the icon null if the call fails.
    SHGetFileInfoA(".exe", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_ICON | SHGFI_USEFILEATTRIBUTES);
    // `shellIcon` owns the icon and `handle` only repeats its value, so `handle` must not be
    // destroyed separately.
    icon.shellIcon.reset(info.hIcon);
    icon.handle = info.hIcon;
    icon.fromShell = true;
    return icon;
}

void CreateDrawingResources(EngineResources& resources) {
    resources.SpriteSheet = ImageFromBytes(SpriteSheetPng());
    resources.HaloBrush = CreateSolidFill(kHaloArgb);
    resources.TextBrush = CreateSolidFill(kTextArgb);
    resources.FramePen = CreateFramePen();
    const std::wstring face = LabelFace();
    resources.CaptionFont = CreateSkinFont(face, kFontSize, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    resources.ItemFont = CreateSkinFont(face, kFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    resources.CenterFormat = CreateFormat(Gdiplus::StringAlignmentCenter);
    resources.LeftFormat = CreateFormat(Gdiplus::StringAlignmentNear);
    resources.DefaultItemIcon = IconFromIcoBytes(DefaultItemIco(), 0);
}

HDC ControlFacesAt(ChildPaintKit& kit, int artDpi) {
    if (artDpi == platform::kDesignDpi) return kit.hdc.get();
    ControlFaces& faces = kit.scaledFaces[artDpi];
    // The DC marks the entry as tried: if only the bitmap failed, later calls return null without
    // another attempt, but a missing DC is tried again.
    if (!faces.dc) {
        faces.bitmap = BitmapFromBmpBytes(ControlBitmapBmpAt(artDpi));
        faces.dc.reset(CreateCompatibleDC(kit.hdc.get()));
        // The DC's own first bitmap needs no keeping: deleting the DC releases it.
        if (faces.dc && faces.bitmap) SelectObject(faces.dc.get(), faces.bitmap.get());
    }
    return faces.bitmap ? faces.dc.get() : nullptr;
}

void CreateChildPaintKit(ChildPaintKit& kit, EngineResources& resources) {
    {
        // The screen DC serves only as the model for the memory DC, which stays usable after it is
        // gone.
        ScreenDC screen;
        kit.hdc.reset(CreateCompatibleDC(screen.get()));
    }
    kit.controlBitmap = BitmapFromBmpBytes(ControlBitmapBmp());
    // The DC's own first bitmap needs no keeping: deleting the DC releases it.
    if (kit.hdc && kit.controlBitmap) SelectObject(kit.hdc.get(), kit.controlBitmap.get());
    kit.defaultFont = static_cast<HFONT>(GetStockObject(OEM_FIXED_FONT));
    kit.faceColor = GetSysColor(COLOR_BTNFACE);
    kit.faceBrush.reset(CreateSolidBrush(kit.faceColor));
    // The same colour as an opaque GDI+ fill, so GDI and GDI+ painting match; it lives in
    // `resources`, not in the kit.
    resources.FaceFill = CreateSolidFill(ColorToArgb(kit.faceColor, 255));
}

}  // namespace skin
