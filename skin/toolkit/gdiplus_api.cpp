/*
 * Pairs GDI+ startup with shutdown through one token, zero meaning there is nothing to shut down,
 * and hands out owned Graphics objects for DCs.
 */
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
}

OwnedGraphics GraphicsFromDC(HDC dc) {
    GpGraphics* graphics = nullptr;
    if (gdip::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return OwnedGraphics();
    return OwnedGraphics(graphics);
}

}  // namespace skin
