#include <windows.h>

#include <gtest/gtest.h>

#include "skin/toolkit/colors_fonts.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/unit/skin_resource_counts.h"
#include "tests/unit/skin_test_files.h"

using namespace skin;

namespace {

ARGB FillColour(GpSolidFill* brush) {
    ARGB colour = 0;
    EXPECT_EQ(gdip::GdipGetSolidFillColor(brush, &colour), Gdiplus::Ok);
    return colour;
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
    platform::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    GetObject(colour.get(), sizeof bitmap, &bitmap);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

void HelpProcedure() {}
void MenuProcedure() {}

class SkinEngineTest : public testing::Test {
protected:
    void SetUp() override {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        engine = Engine();
        skinObject = SkinObject();
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(skinObject, nullptr);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        StopSkinEngine();
    }
    HWND NewWindow() {
        window = CreateWindowExA(0, "STATIC", "t", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        return window;
    }
    EngineResources& resources() { return engine->resources; }

    EngineState* engine = nullptr;
    SkinEngine* skinObject = nullptr;
    HWND window = nullptr;
};

}  // namespace

TEST(SkinEngineStart, PhaseOneMakesTheObjectsButNoResources) {
    StartSkinEngine(StartPhase::Objects);
    EngineState* engine = Engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(SkinObject(), nullptr);
    ASSERT_NE(engine->childPaintKit, nullptr);
    EXPECT_FALSE(engine->childPaintKit->hdc);
    EXPECT_EQ(engine->childPaintKit->defaultFont, nullptr);
    EXPECT_FALSE(engine->childPaintKit->faceBrush);
    EXPECT_EQ(engine->childPaintKit->faceColor, 0u);
    ASSERT_NE(engine->BackgroundImage, nullptr);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(engine->windowList.size(), 0);
    EXPECT_FALSE(engine->ChildSkinningEnabled);
    EXPECT_FALSE(engine->resources.ThemeBrush);
    EXPECT_FALSE(engine->resources.SpriteSheet.image);
    StopSkinEngine();
    EXPECT_EQ(Engine(), nullptr);
    EXPECT_EQ(SkinObject(), nullptr);
}

TEST(SkinEngineStart, PhaseTwoNeedsPhaseOne) {
    StartSkinEngine(StartPhase::Resources);
    EXPECT_EQ(Engine(), nullptr);
    EXPECT_EQ(SkinObject(), nullptr);
}

TEST(SkinEngineStart, TheSkinObjectGoesFirstAndTheRestWithTheStop) {
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    DestroySkinObject();
    EXPECT_EQ(SkinObject(), nullptr);
    ASSERT_NE(Engine(), nullptr);
    EXPECT_TRUE(Engine()->childPaintKit->hdc);  // the rest waits for StopSkinEngine
    StopSkinEngine();
    EXPECT_EQ(Engine(), nullptr);
}

TEST_F(SkinEngineTest, PhaseTwoMakesTheDrawingResources) {
    UINT width = 0, height = 0;
    ASSERT_TRUE(resources().SpriteSheet.image);
    gdip::GdipGetImageWidth(resources().SpriteSheet.image.get(), &width);
    gdip::GdipGetImageHeight(resources().SpriteSheet.image.get(), &height);
    EXPECT_EQ(width, 205u);
    EXPECT_EQ(height, 260u);

    ASSERT_TRUE(resources().HaloBrush);
    ASSERT_TRUE(resources().TextBrush);
    EXPECT_EQ(FillColour(resources().HaloBrush.get()), 0x5A000000u);
    EXPECT_EQ(FillColour(resources().TextBrush.get()), 0xFFFFFFFFu);

    ASSERT_TRUE(resources().FramePen);
    ARGB penColour = 0;
    float penWidth = 0;
    Gdiplus::Unit penUnit = Gdiplus::UnitPixel;
    gdip::GdipGetPenColor(resources().FramePen.get(), &penColour);
    gdip::GdipGetPenWidth(resources().FramePen.get(), &penWidth);
    gdip::GdipGetPenUnit(resources().FramePen.get(), &penUnit);
    EXPECT_EQ(penColour, 0x96000000u);
    EXPECT_EQ(penWidth, 1.0f);
    EXPECT_EQ(penUnit, Gdiplus::UnitWorld);

    struct FontCase { GpFont* font; bool bold; } fonts[] = {
        {resources().CaptionFont.get(), true}, {resources().ItemFont.get(), false}};
    for (const FontCase& c : fonts) {
        ASSERT_NE(c.font, nullptr);
        float size = 0;
        Gdiplus::Unit unit = Gdiplus::UnitWorld;
        gdip::GdipGetFontSize(c.font, &size);
        gdip::GdipGetFontUnit(c.font, &unit);
        EXPECT_EQ(size, 12.0f);
        EXPECT_EQ(unit, Gdiplus::UnitPixel);
        EXPECT_EQ(skintest::FontWeight(c.font) >= FW_BOLD, c.bold);
    }

    struct FormatCase { GpStringFormat* format; Gdiplus::StringAlignment align; } formats[] = {
        {resources().CenterFormat.get(), Gdiplus::StringAlignmentCenter},
        {resources().LeftFormat.get(), Gdiplus::StringAlignmentNear}};
    for (const FormatCase& c : formats) {
        ASSERT_NE(c.format, nullptr);
        Gdiplus::StringAlignment align{}, line{};
        INT flags = -1;
        gdip::GdipGetStringFormatAlign(c.format, &align);
        gdip::GdipGetStringFormatLineAlign(c.format, &line);
        gdip::GdipGetStringFormatFlags(c.format, &flags);
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(line, Gdiplus::StringAlignmentCenter);
        EXPECT_EQ(flags, 0);
    }

    ASSERT_TRUE(resources().DefaultItemIcon);
    const SIZE iconSize = IconSize(resources().DefaultItemIcon.get());
    EXPECT_EQ(iconSize.cx, 32);
    EXPECT_EQ(iconSize.cy, 32);
    // This test program has no icon resources, so the chain ends at the shell.
    EXPECT_TRUE(resources().AppIcon.fromShell);
    EXPECT_EQ(resources().AppIcon.handle, resources().AppIcon.shellIcon.get());

    ASSERT_TRUE(resources().ThemeBrush);
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF0EB3D2u);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundColor, 0u);
    EXPECT_EQ(resources().BackgroundWidth, 0u);
}

TEST_F(SkinEngineTest, PhaseTwoFillsTheChildPaintKit) {
    const ChildPaintKit& kit = *engine->childPaintKit;
    ASSERT_TRUE(kit.hdc);
    HGDIOBJ selected = GetCurrentObject(kit.hdc.get(), OBJ_BITMAP);
    EXPECT_EQ(selected, kit.controlBitmap.get());
    BITMAP bitmap{};
    GetObject(selected, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 160);
    EXPECT_EQ(bitmap.bmHeight, 55);
    EXPECT_EQ(kit.defaultFont, GetStockObject(OEM_FIXED_FONT));
    EXPECT_EQ(kit.faceColor, GetSysColor(COLOR_BTNFACE));
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, kit.faceColor);
    ASSERT_TRUE(resources().FaceFill);
    EXPECT_EQ(FillColour(resources().FaceFill.get()), ColorToArgb(kit.faceColor, 255));
    EXPECT_EQ(skinObject->GetFaceColor(), kit.faceColor);
}

TEST(ApplicationIcon, TakesTheFirstIconResourceOfTheChain) {
    struct Case { const char* module; LPCSTR expected; } cases[] = {
        {"skin_icons_all.dll", MAKEINTRESOURCEA(129)},
        {"skin_icons_128.dll", MAKEINTRESOURCEA(128)},
        {"skin_icons_named.dll", "DEFAULT_ICON"},
    };
    for (const Case& c : cases) {
        HMODULE module = LoadLibraryA(c.module);
        ASSERT_NE(module, nullptr) << c.module;
        ApplicationIcon icon = LoadApplicationIcon(module);
        EXPECT_FALSE(icon.fromShell) << c.module;
        EXPECT_FALSE(icon.shellIcon) << c.module;
        EXPECT_NE(icon.handle, nullptr) << c.module;
        EXPECT_EQ(icon.handle, LoadIconA(module, c.expected)) << c.module;
        FreeLibrary(module);
    }
}

TEST(ApplicationIcon, FallsThroughToTheShellsExeIcon) {
    ApplicationIcon icon = LoadApplicationIcon(GetModuleHandleA(nullptr));
    EXPECT_TRUE(icon.fromShell);
    ASSERT_NE(icon.handle, nullptr);
    EXPECT_EQ(icon.handle, icon.shellIcon.get());
    EXPECT_GT(IconSize(icon.handle).cx, 0);
}

TEST_F(SkinEngineTest, ABackgroundImageSetsTheThemeFromItsColour) {
    ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(30, 20, RGB(40, 80, 160))));
    EXPECT_NE(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundWidth, 30u);
    EXPECT_EQ(resources().BackgroundHeight, 20u);
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF2850A0u);

    // Bytes that are no image change nothing.
    EXPECT_FALSE(skinObject->LoadBackgroundFromBytes(std::string()));
    EXPECT_FALSE(skinObject->LoadBackgroundFromBytes(std::string("no picture")));
    EXPECT_FALSE(skinObject->LoadBackgroundFromFile("Z:\\no\\such\\file.png"));
    EXPECT_NE(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF2850A0u);
}

TEST_F(SkinEngineTest, SetThemeColorDropsTheBackgroundImageButKeepsItsNumbers) {
    ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(30, 20, RGB(40, 80, 160))));
    EXPECT_EQ(skinObject->SetThemeColor(RGB(0x12, 0x34, 0x56)), 1);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF123456u);
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(resources().BackgroundWidth, 30u);
    EXPECT_EQ(resources().BackgroundHeight, 20u);
}

TEST_F(SkinEngineTest, GetAverageColorOfASolidImageIsItsColour) {
    struct Case { COLORREF colour; } cases[] = {{RGB(255, 0, 0)}, {RGB(0, 128, 255)}, {RGB(7, 7, 7)}};
    for (const Case& c : cases) {
        LoadedImage image = ImageFromBytes(skintest::SolidBmp(16, 9, c.colour));
        ASSERT_TRUE(image.image);
        EXPECT_EQ(skinObject->GetAverageColor(image.image.get()), c.colour);
    }
}

TEST_F(SkinEngineTest, ThemeChangesRepaintAttachedWindows) {
    HWND attached = NewWindow();
    UpdateWindow(attached);
    ValidateRect(attached, nullptr);
    auto record = std::make_unique<WindowRecord>(attached);
    AppendWindowRecord(std::move(record));
    RECT dirty{};
    ASSERT_FALSE(GetUpdateRect(attached, &dirty, FALSE));
    skinObject->SetThemeColor(RGB(1, 2, 3));
    EXPECT_TRUE(GetUpdateRect(attached, &dirty, FALSE));
    EXPECT_EQ(dirty.right - dirty.left, 200);
}

TEST_F(SkinEngineTest, SetFaceColorRemakesTheBrushesOnlyForANewColour) {
    ChildPaintKit& kit = *engine->childPaintKit;
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    HBRUSH before = kit.faceBrush.get();
    skinObject->SetFaceColor(kSystemFaceColor);  // already the system colour: nothing happens
    EXPECT_EQ(kit.faceBrush.get(), before);
    skinObject->SetFaceColor(system);
    EXPECT_EQ(kit.faceBrush.get(), before);

    const COLORREF pink = RGB(250, 200, 210);
    skinObject->SetFaceColor(pink);
    EXPECT_EQ(skinObject->GetFaceColor(), pink);
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, pink);
    EXPECT_EQ(FillColour(resources().FaceFill.get()), 0xFFFAC8D2u);

    skinObject->SetFaceColor(kSystemFaceColor);
    EXPECT_EQ(skinObject->GetFaceColor(), system);
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, system);
}

TEST_F(SkinEngineTest, ClickHandlersAreStoredOnAnyWindow) {
    HWND plain = NewWindow();  // never attached
    skinObject->SetHelpClickHandler(plain, &HelpProcedure);
    skinObject->SetMainMenuClickHandler(plain, &MenuProcedure);
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_HelpClick), reinterpret_cast<intptr_t>(&HelpProcedure));
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_MainMenuClick),
              reinterpret_cast<intptr_t>(&MenuProcedure));
    skinObject->SetHelpClickHandler(plain, nullptr);
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_HelpClick), 0);
}

TEST_F(SkinEngineTest, AddItemOnTheObjectAddsToTheGivenRecord) {
    WindowRecord record(nullptr);
    EXPECT_EQ(skinObject->AddItem(record, CaptionButtonItem, CloseButton, 0, 1, 40, 19, ""), 1);
    EXPECT_EQ(skinObject->AddItem(record, StatusTextItem, NoCaption, 0, 1, 27, 19, "s"), 2);
    EXPECT_EQ(record.itemCount(), 2);
    EXPECT_EQ(record.item(2)->text, "s");
    EXPECT_EQ(record.item(2)->index, 2);
}

TEST(SkinEngineLifetime, RepeatedStartsAndStopsLeaveNothingBehind) {
    auto cycle = [] {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        SkinObject()->LoadBackgroundFromBytes(skintest::SolidBmp(8, 8, RGB(9, 9, 9)));
        SkinObject()->SetFaceColor(RGB(1, 2, 3));
        StopSkinEngine();
    };
    cycle();  // the system keeps some things from first use (shell icons, font lists)
    cycle();
    const size_t gdi = skintest::GdiObjectCount();
    const size_t blocks = skintest::HeapBlockCount();
    const uintptr_t handles = skintest::KernelHandleMark();

    // The counters see the engine's objects while it runs.
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    EXPECT_GE(skintest::GdiObjectCount(), gdi + 3);  // DC, control bitmap, face brush
    EXPECT_GE(skintest::HeapBlockCount(), blocks + 10);
    StopSkinEngine();

    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(skintest::GdiObjectCount(), gdi);
    EXPECT_EQ(skintest::HeapBlockCount(), blocks);
    EXPECT_EQ(skintest::KernelHandleMark(), handles);
}
