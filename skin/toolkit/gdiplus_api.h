// The GDI+ flat API, owners for its objects, and the startup session.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "platform/handles.h"

namespace skin {

using Gdiplus::ARGB;
using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpPen;
using Gdiplus::GpSolidFill;
using Gdiplus::GpStatus;
using Gdiplus::GpStringFormat;

template <typename T, typename Base, GpStatus(WINGDIPAPI* Delete)(Base*)>
struct GdipTraits {
    static T* invalid() { return nullptr; }
    static bool valid(T* v) { return v != nullptr; }
    static void close(T* v) { Delete(v); }
};

namespace gdip = Gdiplus::DllExports;

using OwnedImage = platform::Owned<GpImage*, GdipTraits<GpImage, GpImage, gdip::GdipDisposeImage>>;
using SolidFill = platform::Owned<GpSolidFill*, GdipTraits<GpSolidFill, GpBrush, gdip::GdipDeleteBrush>>;
using OwnedPen = platform::Owned<GpPen*, GdipTraits<GpPen, GpPen, gdip::GdipDeletePen>>;
using OwnedFont = platform::Owned<GpFont*, GdipTraits<GpFont, GpFont, gdip::GdipDeleteFont>>;
using OwnedFontFamily =
    platform::Owned<GpFontFamily*, GdipTraits<GpFontFamily, GpFontFamily, gdip::GdipDeleteFontFamily>>;
using OwnedStringFormat =
    platform::Owned<GpStringFormat*, GdipTraits<GpStringFormat, GpStringFormat, gdip::GdipDeleteStringFormat>>;
using OwnedGraphics =
    platform::Owned<GpGraphics*, GdipTraits<GpGraphics, GpGraphics, gdip::GdipDeleteGraphics>>;

// A Graphics drawing straight onto `dc`; empty when GDI+ made none.
OwnedGraphics GraphicsFromDC(HDC dc);

// GDI+ from startup (version 1, no hooks) to shutdown; the library counts sessions, so
// several may be open in one process.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

}  // namespace skin
