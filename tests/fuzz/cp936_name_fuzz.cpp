// Code page 936 entry names (no UTF-8 flag), decoded as the programs do, through the shim in
// tests/fuzz/native_windows: what decodes is well-formed UTF-16, at most a unit per byte, and
// encodes back to the very bytes it came from; what does not decode is refused.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_name.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/utf16_check.h"

using namespace platform::zip;

namespace {

// Through glibc's encoder, the other direction from the decode under test.
bool EncodeCp936(const std::wstring& name, std::string& bytes) {
    static iconv_t encoder = iconv_open("CP936", "UTF-16LE");
    FUZZ_CHECK(encoder != reinterpret_cast<iconv_t>(-1));
    std::string units;
    for (wchar_t unit : name) {
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8 & 0xFF);
    }
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    std::string out(units.size(), '\0');  // a unit never takes more than two bytes
    char* in = units.data();
    char* at = out.data();
    size_t inLeft = units.size(), outLeft = out.size();
    if (iconv(encoder, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1)) return false;
    bytes.assign(out.data(), out.size() - outLeft);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZipEntry entry;
    entry.rawName.assign(reinterpret_cast<const char*>(data), size);
    std::wstring name;
    if (!DecodeEntryName(entry, name)) return 0;
    FUZZ_CHECK(size > 0);
    FUZZ_CHECK(IsWellFormedUtf16(name));
    FUZZ_CHECK(name.size() <= size);
    std::string bytes;
    FUZZ_CHECK(EncodeCp936(name, bytes));
    FUZZ_CHECK(bytes == entry.rawName);
    return 0;
}
