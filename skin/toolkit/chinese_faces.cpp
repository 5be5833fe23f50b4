/*
 * Collects font family names through a GDI enumeration whose callback appends to a vector passed
 * in `LPARAM`.
 */
#include "skin/toolkit/chinese_faces.h"

#include <windows.h>

#include <algorithm>

#include "skin/toolkit/window_dc.h"

namespace skin {
namespace {

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
    auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(context);
    const std::wstring face = font->lfFaceName;
    // GDI can report a family more than once, so names already collected are skipped.
    if (!face.empty() && face[0] != L'@' && std::find(faces.begin(), faces.end(), face) == faces.end())
        faces.push_back(face);
    // Nonzero keeps the enumeration going.
    return 1;
}

}  // namespace

std::vector<std::wstring> InstalledChineseFaces() {
    std::vector<std::wstring> faces;
    const ScreenDC screen;
    if (!screen.get()) return faces;
    // The face name stays empty, which asks for all families of the charset.
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    EnumFontFamiliesExW(screen.get(), &wanted, NoteFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

}  // namespace skin
