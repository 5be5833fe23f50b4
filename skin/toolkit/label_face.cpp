/*
 * Tests each candidate by creating its font family and returns the first that succeeds, so the
 * order tried is the preference.
 */
#include "skin/toolkit/label_face.h"

#include "skin/toolkit/chinese_faces.h"
#include "skin/toolkit/colors_fonts.h"

namespace skin {

std::wstring LabelFace() {
    for (const wchar_t* song : {L"宋体", L"SimSun"})
        if (CreateFontFamily(song)) return song;
    for (const std::wstring& face : InstalledChineseFaces())
        if (CreateFontFamily(face)) return face;
    return {};
}

}  // namespace skin
