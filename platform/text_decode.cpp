#include <windows.h>

#include "platform/text.h"

namespace platform {
namespace {

constexpr UINT kTextCodePage = 936;

// All of `bytes` as whole characters, appended to `wide`; false, and `wide` untouched, when any
// byte is not part of one.
bool DecodeWhole(const char* bytes, size_t size, std::wstring& wide) {
    const int length = static_cast<int>(size);
    const int n = MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (n <= 0) return false;
    const size_t at = wide.size();
    wide.resize(at + static_cast<size_t>(n));
    if (MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, bytes, length, wide.data() + at, n) == n)
        return true;
    wide.resize(at);
    return false;
}

// One character at a time, where the text as a whole does not decode.
void DecodeByCharacter(std::string_view ansi, std::wstring& wide) {
    for (size_t i = 0; i < ansi.size();) {
        const size_t before = wide.size();
        // A pair first: a lead byte alone is no character.
        if (i + 1 < ansi.size() && DecodeWhole(ansi.data() + i, 2, wide)) {
            if (wide.size() == before + 1) {
                i += 2;
                continue;
            }
            wide.resize(before);  // two single-byte characters: take the first only
        }
        if (!DecodeWhole(ansi.data() + i, 1, wide)) wide.push_back(kUndecodable);
        ++i;
    }
}

}  // namespace

bool WideFromAnsi(std::string_view ansi, std::wstring& wide) {
    wide.clear();
    if (ansi.empty() || DecodeWhole(ansi.data(), ansi.size(), wide)) return true;
    DecodeByCharacter(ansi, wide);
    return false;
}

std::wstring WideFromAnsi(std::string_view ansi) {
    std::wstring wide;
    WideFromAnsi(ansi, wide);
    return wide;
}

}  // namespace platform
