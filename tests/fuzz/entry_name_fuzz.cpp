// Entry names: the UTF-8 decode and the path check that keeps entries inside the destination.
// The input is read twice: as a UTF-8 name, and as UTF-16LE code units straight into the path
// check (lone surrogates and all). Both give the same results whatever the size of wchar_t.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/zip/entry_name.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/relative_path_check.h"
#include "tests/fuzz/utf16_check.h"

using namespace platform::zip;

namespace {

std::string Utf8(const std::wstring& units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(units[i]);
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(units[++i]) - 0xDC00);
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | code >> 18);
            text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

void CheckPath(const std::wstring& name) {
    EntryPath path;
    if (SafeRelativePath(name, path)) CheckRelativePath(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    std::wstring name;
    if (DecodeUtf8Name(raw, name)) {
        FUZZ_CHECK(IsWellFormedUtf16(name));
        FUZZ_CHECK(Utf8(name) == raw);  // strict: one spelling per name
        CheckPath(name);
    }

    std::wstring units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    CheckPath(units);
    return 0;
}
