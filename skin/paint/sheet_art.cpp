/*
 * Picks the sprite sheet for a frame's scale and maps 100 % sheet rectangles onto it. SheetArtFor
 * gets the sheet's DPI from ArtDpiFor and returns a bare image pointer, which the engine's
 * resources go on owning.
 */
#include "skin/paint/sheet_art.h"

#include "skin/assets/embedded_images.h"
#include <iterator>

#include "skin/state/state.h"

namespace skin {

SheetRect SheetArt::operator()(const SheetRect& design) const {
    auto at = [this](float value) { return static_cast<float>(scale(static_cast<int>(value))); };
    return SheetRect{at(design.x), at(design.y), at(design.width), at(design.height)};
}

int ArtDpiFor(platform::DpiScale frame) {
    // The first match is the nearest one only while kArtDpis is in ascending order.
    for (int dpi : kArtDpis)
        if (dpi >= frame.dpi()) return dpi;
    return kArtDpis[std::size(kArtDpis) - 1];
}

SheetArt SheetArtFor(platform::DpiScale frame) {
    EngineState* engine = Engine();
    if (!engine) return {};
    EngineResources& resources = engine->resources;
    const int dpi = ArtDpiFor(frame);
    if (dpi == platform::kDesignDpi) return SheetArt{resources.SpriteSheet.image.get(), platform::DpiScale()};
    LoadedImage& sheet = resources.ScaledSheets[dpi];
    // A sheet whose image is still null after loading is tried again on the next call.
    if (!sheet.image) sheet = ImageFromBytes(SpriteSheetPngAt(dpi));
    return SheetArt{sheet.image.get(), platform::DpiScale(dpi)};
}

}  // namespace skin
