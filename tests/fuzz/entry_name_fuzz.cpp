// Entry names: the UTF-8 decode and the path check that keeps entries inside the destination.
// The input is read twice: as a UTF-8 name, and as UTF-16LE code units straight into the path
// check (lone surrogates and all). Both give the same results whatever the size of wchar_t.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/zip/entry_name.h"
#include "tests/fuzz/fuzz_check.h"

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

// UTF-16 as Windows has it: high surrogates followed by low ones, and nothing else of them.
bool IsWellFormedUtf16(const std::wstring& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = static_cast<uint32_t>(units[i]);
        if (unit > 0xFFFF) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size()) return false;
            const uint32_t low = static_cast<uint32_t>(units[++i]);
            if (low < 0xDC00 || low > 0xDFFF) return false;
        }
    }
    return true;
}

void CheckPath(const std::wstring& name) {
    EntryPath path;
    if (!SafeRelativePath(name, path)) return;
    FUZZ_CHECK(path.isFolder || !path.relative.empty());
    const std::wstring& relative = path.relative;
    FUZZ_CHECK(relative.find_first_of(L"/:") == std::wstring::npos);
    // Components joined by single separators, none empty, none "." or "..", none that Windows
    // would change by dropping a trailing dot or space.
    size_t start = 0;
    while (!relative.empty() && start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        const std::wstring component = relative.substr(start, end - start);
        FUZZ_CHECK(!component.empty() && component != L"." && component != L"..");
        FUZZ_CHECK(component.back() != L'.' && component.back() != L' ');
        for (wchar_t c : component) FUZZ_CHECK(static_cast<uint32_t>(c) >= 0x20);
        start = end + 1;
    }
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
