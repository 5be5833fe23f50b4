// The crossing between code page 936 text and UTF-16, whatever the system's code page: this test
// also runs under an English locale (see CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text.h"

namespace {

using platform::AnsiFromWide;
using platform::WideFromAnsi;

// A run meant for an English system proves nothing unless Wine really gave it that code page.
TEST(SystemCodePage, IsTheOneOfTheLocaleTheRunAskedFor) {
    const char* locale = std::getenv("LUMORA_WINE_LOCALE");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: en_US.UTF-8 counts as English, while an unset variable does not and code page 936 is
    // expected.
    const bool english = locale && std::string(locale).rfind("en_US", 0) == 0;
    EXPECT_EQ(GetACP(), english ? 1252u : 936u);
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::wstring wide;
    bool whole;
};

TEST(WideFromAnsi, ReadsCodePage936AndMarksWhatIsNoCharacter) {
    // The B0 before '0' is marked alone, and the '0' (0x30, too low for a trail byte) is read
    // again as itself. Such literals are split because a hex escape takes in every hex digit after
    // it, so \xB0 directly before 0 would be one escape.
    const DecodeCase cases[] = {
        {"empty", "", L"", true},
        {"ASCII", "Pirvex.exe", L"Pirvex.exe", true},
        {"Chinese", "Lumora影视升级程序.exe", L"Lumora影视升级程序.exe", true},
        {"trail byte equal to '\\'", "乗\\x", L"乗\\x", true},
        {"trail byte equal to '|'", "\x81\x7C", L"\x4E85", true},
        {"lead byte cut off at the end", "ab\xB0", L"ab\xFFFD", false},
        {"only a lead byte", "\xB0", L"\xFFFD", false},
        {"lead byte before a byte that cannot follow it", "\xB0" "0影", L"\xFFFD" L"0影", false},
        {"lead byte before DEL", "\x81\x7F" "a", L"\xFFFD\x7F" L"a", false},
        {"zero byte kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3), true},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Old content in the output must be replaced, even when the input is empty.
        std::wstring wide = L"left over";
        EXPECT_EQ(WideFromAnsi(c.bytes, wide), c.whole);
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(WideFromAnsi(c.bytes), c.wide);
        // Only a whole text can make the way back: once a byte has become a mark, its value is
        // gone.
        if (c.whole) { EXPECT_EQ(AnsiFromWide(c.wide), c.bytes) << "round trip"; }
    }
}

struct EncodeCase {
    const char* what;
    std::wstring wide;
    std::string bytes;
    bool whole;
};

TEST(AnsiFromWide, WritesCodePage936AndMarksWhatItLacks) {
    // One '?' stands for each UTF-16 unit that has no place in the code page: five Thai letters
    // give five, the lone surrogate one. U+0107 must not turn into a plain c.
    const EncodeCase cases[] = {
        {"empty", L"", "", true},
        {"ASCII", L"config.ini", "config.ini", true},
        {"Chinese", L"[Lumora影视]\r\n版本号=3.18", "[Lumora影视]\r\n版本号=3.18", true},
        {"Thai", L"C:\\\x0E17\x0E14\x0E25\x0E2D\x0E07\\a", "C:\\?????\\a", false},
        {"lone surrogate", L"a\xD800" L"b", "a?b", false},
        {"no look-alike for a letter with a mark", L"\x0107", "?", false},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = "left over";
        EXPECT_EQ(AnsiFromWide(c.wide, bytes), c.whole);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(AnsiFromWide(c.wide), c.bytes);
        if (c.whole) { EXPECT_EQ(WideFromAnsi(c.bytes), c.wide) << "round trip"; }
    }
}

// Every pair a lead byte can make: each decodes to one character or is marked, never more.
TEST(WideFromAnsi, EveryDoubleByteSequenceGivesOneCharacterOrAMark) {
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            // The braces make a string of exactly these two bytes, also when the trail is zero.
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            std::wstring wide;
            if (WideFromAnsi(bytes, wide)) {
                ASSERT_EQ(wide.size(), 1u) << std::hex << lead << " " << trail;
                std::string back;
                EXPECT_TRUE(AnsiFromWide(wide, back)) << std::hex << lead << " " << trail;
            } else {
                ASSERT_FALSE(wide.empty());
                // Only the first unit is fixed, since the trail byte may follow as itself: 81 7F
                // gives the mark and then 7F, as in the table above.
                EXPECT_EQ(wide[0], platform::kUndecodable) << std::hex << lead << " " << trail;
            }
        }
}

}  // namespace
