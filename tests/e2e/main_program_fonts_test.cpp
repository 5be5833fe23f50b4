// The real Lumora影视.exe on systems that list the Song face under only one of its names, or under
// none: the caption, the channel labels and the status text are written all the same. Wine reads
// its font replacements once, when a program starts, so each case takes names away from the test
// prefix's replacements, starts the program afresh and looks at its window on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/support/registry_values.h"
#include "tests/support/wait_until.h"
#include "tests/unit/skin_pixels.h"

using namespace testsupport;

namespace {

constexpr DWORD kWindowDeadlineMs = 15000;
constexpr DWORD kPaintDeadlineMs = 10000;
const wchar_t kMainExe[] = L"Lumora影视.exe";
const wchar_t kReplacements[] = L"Software\\Wine\\Fonts\\Replacements";
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kChannels = 12;

// Where the frame writes: the caption (from after the icon to the help button), each channel's
// label line (the item's bottom 16 rows) and the status strip; in window coordinates.
struct TextBox {
    std::string what;
    RECT place;
};

std::vector<TextBox> TextBoxes(SIZE window) {
    std::vector<TextBox> boxes{{"caption", RECT{28, 4, window.cx - 45 - 27 * 4, 24}}};
    for (int k = 0; k < kChannels; ++k) {
        const int left = 5 + 62 * k;
        boxes.push_back({"channel " + std::to_string(k + 1), RECT{left, 27 + 52 - 16, left + 60, 27 + 52}});
    }
    boxes.push_back({"status", RECT{5, window.cy - 29, window.cx - 20, window.cy - 3}});
    return boxes;
}

// The window as the screen shows it.
std::unique_ptr<skintest::PixelCanvas> Picture(HWND window) {
    RECT at{};
    GetWindowRect(window, &at);
    auto picture = std::make_unique<skintest::PixelCanvas>(at.right - at.left, at.bottom - at.top, RGB(0, 0, 0));
    HDC screen = GetDC(nullptr);
    BitBlt(picture->dc(), 0, 0, picture->width(), picture->height(), screen, at.left, at.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Pixels near the text colour, as smoothed letters leave it: none of the frame's backgrounds under
// the text comes near white (the banner's and the status strip's blues keep red far below, and
// the selected item's ground is dark).
int Ink(const skintest::PixelCanvas& picture, RECT box) {
    constexpr int kSmoothing = 63;
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            ink += skintest::ColourDistance(picture.At(x, y), kTextColour) <= kSmoothing;
    return ink;
}

bool SamePixels(const skintest::PixelCanvas& a, const skintest::PixelCanvas& b, RECT box) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

SIZE SizeOf(const skintest::PixelCanvas& picture) { return SIZE{picture.width(), picture.height()}; }

class MainProgramFonts : public testing::Test {
protected:
    MainProgramFonts() : folder(L"main_program_fonts") {}
    void SetUp() override {
        replacementsBefore = ReadRegistryValues(kReplacements);
        ASSERT_FALSE(replacementsBefore.empty()) << "the test prefix maps no face names";
        PortalReset();
        PortalPutFile("/update.txt", "Lumora|3.18|" + PortalUrl() + "/update.zip");
        folder.AddBuiltProgram(kMainExe, kMainExe);
    }
    void TearDown() override {
        program.reset();
        PortalReset();
        EXPECT_TRUE(ReadRegistryValues(kReplacements) == replacementsBefore) << "the prefix's replacements changed";
    }

    // Starts the program and waits until its skinned window is up, on top where the screen shows
    // it whole, with the pointer far from it so that no item is drawn hovered.
    HWND StartSkinned() {
        program = std::make_unique<RunningProgram>(folder.File(kMainExe));
        HWND window = program->WaitForWindow(L"LumoraForm", kWindowDeadlineMs);
        if (!window) return nullptr;
        const bool skinned = WaitUntil(kWindowDeadlineMs, [&] {
            return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == 0;
        });
        RECT at{};
        GetWindowRect(window, &at);
        const POINT away{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
        MovePointer(away.x, away.y);
        return skinned && !PtInRect(&at, away) && Unobscured(window, at) ? window : nullptr;
    }
    // No other window over any corner of a text box.
    static bool Unobscured(HWND window, RECT at) {
        for (const TextBox& box : TextBoxes(SIZE{at.right - at.left, at.bottom - at.top})) {
            const RECT& r = box.place;
            for (POINT corner : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                                 POINT{r.right - 1, r.bottom - 1}})
                if (WindowFromPoint(POINT{at.left + corner.x, at.top + corner.y}) != window) return false;
        }
        return true;
    }

    // The window's picture once `ready` holds for it, or the last one taken when it never does.
    template <typename Ready>
    std::unique_ptr<skintest::PixelCanvas> PictureWhen(HWND window, Ready ready) {
        std::unique_ptr<skintest::PixelCanvas> picture;
        WaitUntil(kPaintDeadlineMs, [&] { return ready(*(picture = Picture(window))); });
        return picture;
    }

    ProgramFolder folder;
    std::unique_ptr<RunningProgram> program;
    RegistryValues replacementsBefore;
};

bool InkInEveryBox(const skintest::PixelCanvas& picture) {
    for (const TextBox& box : TextBoxes(SizeOf(picture)))
        if (Ink(picture, box.place) == 0) return false;
    return true;
}

TEST_F(MainProgramFonts, WritesItsTextWhicheverNameOfTheSongFaceTheSystemHas) {
    // With both names, as a Chinese system has them: the picture every Song case must give.
    HWND window = StartSkinned();
    ASSERT_TRUE(window) << "the skinned window did not come up";
    // Taken once its text is there and the next look shows the same, so that no picture half
    // copied to the screen becomes the one to match.
    const auto song = PictureWhen(window, [&](const skintest::PixelCanvas& picture) {
        const auto again = Picture(window);
        return InkInEveryBox(picture) && SizeOf(*again).cx == picture.width() &&
               SizeOf(*again).cy == picture.height() &&
               SamePixels(picture, *again, RECT{0, 0, picture.width(), picture.height()});
    });
    for (const TextBox& box : TextBoxes(SizeOf(*song))) ASSERT_GT(Ink(*song, box.place), 0) << box.what;
    program.reset();

    struct Case {
        const char* what;
        std::vector<std::wstring> removed;
        bool inTheSongFace;  // else written in another Chinese face
    } cases[] = {
        {"only SimSun, as on a system in another language", {L"宋体"}, true},
        {"only 宋体", {L"SimSun"}, true},
        {"neither name", {L"宋体", L"SimSun"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemovedRegistryValues names(kReplacements);
        for (const std::wstring& name : c.removed) {
            ASSERT_EQ(replacementsBefore.count(name), 1u) << "the test prefix does not map " << name;
            ASSERT_TRUE(names.Remove(name)) << name;
        }
        window = StartSkinned();
        ASSERT_TRUE(window) << "the skinned window did not come up";
        const auto written = PictureWhen(window, [&](const skintest::PixelCanvas& picture) {
            if (!c.inTheSongFace) return InkInEveryBox(picture);
            for (const TextBox& box : TextBoxes(SizeOf(picture)))
                if (!SamePixels(picture, *song, box.place)) return false;
            return true;
        });
        ASSERT_EQ(SizeOf(*written).cx, SizeOf(*song).cx);
        ASSERT_EQ(SizeOf(*written).cy, SizeOf(*song).cy);
        for (const TextBox& box : TextBoxes(SizeOf(*written))) {
            EXPECT_GT(Ink(*written, box.place), 0) << box.what << " has no text";
            if (c.inTheSongFace) {
                EXPECT_TRUE(SamePixels(*written, *song, box.place)) << box.what << " is not in the Song face";
            }
        }
        program.reset();
    }
}

}  // namespace
