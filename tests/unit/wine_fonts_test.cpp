// The fonts the system's own drawing needs, as the machine set-up provides them: Marlett draws
// the caption buttons of windows that are not skinned (the updater's, message boxes), and the
// Song faces Chinese programs ask for, the skin's label font among them, come out in AR PL UMing,
// whose own 12-px bitmaps keep small labels legible.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/handles.h"
#include "skin/state/lifecycle.h"
#include "skin/state/state.h"
#include "skin/toolkit/colors_fonts.h"
#include "tests/unit/skin_pixels.h"

namespace {

int CALLBACK NoteFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM found) {
    if (std::string(font->lfFaceName) == "Marlett") *reinterpret_cast<bool*>(found) = true;
    return 1;
}

TEST(WineFonts, MarlettIsInstalledAndChosenByName) {
    HDC screen = GetDC(nullptr);
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    strcpy(wanted.lfFaceName, "Marlett");
    bool found = false;
    EnumFontFamiliesExA(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    EXPECT_TRUE(found);

    // Asked for by name, it is what the system selects, not a look-alike.
    platform::UniqueFont marlett(CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett"));
    ASSERT_TRUE(marlett);
    HGDIOBJ previous = SelectObject(screen, marlett.get());
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen, sizeof face, face);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(face, "Marlett");
}

using skin::OwnedFont;

OwnedFont LabelFont(const wchar_t* face) {
    return skin::CreateSkinFont(face, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
}

// A channel label written in `font`, black on white, pixel by pixel: two fonts that give the
// same pixels are the same font at this size.
std::vector<COLORREF> Written(skin::GpFont* font) {
    constexpr int kWidth = 64, kHeight = 20;
    skintest::PixelCanvas canvas(kWidth, kHeight, RGB(255, 255, 255));
    {
        const skin::OwnedGraphics graphics = skin::GraphicsFromDC(canvas.dc());
        const skin::SolidFill black = skin::CreateSolidFill(0xFF000000);
        const Gdiplus::RectF at(2, 2, 0, 0);
        skin::gdip::GdipDrawString(graphics.get(), L"首页目录", -1, font, &at, nullptr, black.get());
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

class SongFaces : public testing::Test {
protected:
    void SetUp() override {
        skin::StartSkinEngine(skin::StartPhase::Objects);
        skin::StartSkinEngine(skin::StartPhase::Resources);
    }
    void TearDown() override { skin::StopSkinEngine(); }
};

TEST_F(SongFaces, AreWrittenInUMing) {
    const OwnedFont uming = LabelFont(L"AR PL UMing CN");
    const OwnedFont zenHei = LabelFont(L"WenQuanYi Zen Hei");
    ASSERT_TRUE(uming && zenHei);
    const std::vector<COLORREF> expected = Written(uming.get());
    ASSERT_TRUE(expected != std::vector<COLORREF>(expected.size(), RGB(255, 255, 255))) << "no ink";
    ASSERT_TRUE(Written(zenHei.get()) != expected);  // the comparison tells two CJK fonts apart

    for (const wchar_t* face : {L"宋体", L"SimSun", L"新宋体", L"NSimSun"}) {
        const OwnedFont font = LabelFont(face);
        ASSERT_TRUE(font) << face;
        EXPECT_TRUE(Written(font.get()) == expected) << face << " is not written in AR PL UMing";
    }
    const skin::EngineState* engine = skin::Engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(Written(engine->resources.ItemFont.get()) == expected)
        << "the skin's label font is not AR PL UMing";
}

}  // namespace
