#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "windows.h"

namespace {

[[noreturn]] void Unsupported(const char* what) {
    std::fprintf(stderr, "MultiByteToWideChar shim: %s is not supported\n", what);
    std::abort();
}

// One converter for the whole run: glibc's GBK tables under the name of Windows' code page.
iconv_t Decoder() {
    static iconv_t decoder = iconv_open("UTF-16LE", "CP936");
    if (decoder == reinterpret_cast<iconv_t>(-1)) Unsupported("a system without CP936 in iconv");
    return decoder;
}

// UTF-16LE units of `bytes`; false where MB_ERR_INVALID_CHARS fails: a sequence that is not
// code page 936 (EILSEQ) or a lead byte cut off at the end (EINVAL).
bool Decode(const char* bytes, size_t size, std::vector<wchar_t>& units) {
    iconv_t decoder = Decoder();
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> out(size * 2);  // a byte never makes more than one UTF-16 unit
    char* in = const_cast<char*>(bytes);
    char* at = out.data();
    size_t inLeft = size, outLeft = out.size();
    if (iconv(decoder, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1)) {
        if (errno == E2BIG) Unsupported("a character beyond one UTF-16 unit");
        return false;
    }
    if (iconv(decoder, nullptr, nullptr, &at, &outLeft) == static_cast<size_t>(-1)) return false;
    size_t produced = out.size() - outLeft;
    units.clear();
    for (size_t i = 0; i + 1 < produced; i += 2)
        units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8));
    return true;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int size, wchar_t* wide, int wideSize) {
    if (codePage != 936) Unsupported("a code page other than 936");
    if (flags != MB_ERR_INVALID_CHARS) Unsupported("a call without MB_ERR_INVALID_CHARS");
    if (size < 0) Unsupported("a zero-terminated input");
    if (size == 0 || wideSize < 0) return 0;
    std::vector<wchar_t> units;
    if (!Decode(bytes, static_cast<size_t>(size), units)) return 0;
    int count = static_cast<int>(units.size());
    if (wideSize == 0) return count;
    if (count > wideSize) return 0;
    for (int i = 0; i < count; ++i) wide[i] = units[static_cast<size_t>(i)];
    return count;
}
