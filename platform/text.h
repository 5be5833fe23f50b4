// The programs' texts are code page 936 bytes; Windows takes UTF-16. These are the one crossing
// between the two, with code page 936 named explicitly: the system's code page differs with the
// display language and must never decide how a text reads.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The character that stands for bytes that are no code page 936 character.
inline constexpr wchar_t kUndecodable = L'\xFFFD';
// The byte that stands for a character code page 936 lacks.
inline constexpr char kUnencodable = '?';

// Code page 936 to UTF-16. A byte that starts no character (a lone or cut-off lead byte, a lead
// byte before a byte that cannot follow it) becomes kUndecodable and the rest reads on. False
// when that happened.
bool WideFromAnsi(std::string_view ansi, std::wstring& wide);
std::wstring WideFromAnsi(std::string_view ansi);

// UTF-16 to code page 936. A character code page 936 lacks (Thai, a lone surrogate) becomes
// kUnencodable. False when that happened: such a text must not name a file.
bool AnsiFromWide(std::wstring_view wide, std::string& ansi);
std::string AnsiFromWide(std::wstring_view wide);

}  // namespace platform
