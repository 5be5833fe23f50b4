#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <cstdlib>

#include "windows.h"

DWORD CharUpperBuffW(wchar_t* text, DWORD length) {
    // The "C" locale upper-cases ASCII only; C.UTF-8 has the Unicode tables, and a locale object
    // of our own leaves the process's locale alone.
    static locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!unicode) {
        std::fprintf(stderr, "CharUpperBuffW shim: no C.UTF-8 locale\n");
        std::abort();
    }
    for (DWORD i = 0; i < length; ++i) text[i] = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(text[i]), unicode));
    return length;
}
