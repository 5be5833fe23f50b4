// The fonts the system's own drawing needs, as the machine set-up provides them: Marlett draws
// the caption buttons of windows that are not skinned (the updater's, message boxes).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/handles.h"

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

}  // namespace
