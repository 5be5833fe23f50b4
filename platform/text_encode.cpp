#include <windows.h>

#include "platform/text.h"

namespace platform {
namespace {
constexpr UINT kTextCodePage = 936;
}  // namespace

bool AnsiFromWide(std::wstring_view wide, std::string& ansi) {
    ansi.clear();
    if (wide.empty()) return true;
    const int length = static_cast<int>(wide.size());
    const char unencodable[] = {kUnencodable, '\0'};
    // No best fit: a character 936 lacks must not turn into a look-alike that names another file.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(kTextCodePage, flags, wide.data(), length, nullptr, 0, unencodable, &lost);
    if (n <= 0) {
        ansi.assign(wide.size(), kUnencodable);
        return false;
    }
    ansi.resize(static_cast<size_t>(n));
    lost = FALSE;
    WideCharToMultiByte(kTextCodePage, flags, wide.data(), length, ansi.data(), n, unencodable, &lost);
    return !lost;
}

std::string AnsiFromWide(std::wstring_view wide) {
    std::string ansi;
    AnsiFromWide(wide, ansi);
    return ansi;
}

}  // namespace platform
