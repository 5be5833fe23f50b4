#include "entry_name.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <string_view>

namespace platform::zip {
namespace {

struct Utf8Form {
    size_t length;      // bytes of the sequence
    uint8_t leadBits;   // the code point's bits in the lead byte
    uint32_t least;     // below this the form is overlong
};

const Utf8Form* FormOf(unsigned char lead) {
    static const Utf8Form kSingle{1, 0x7F, 0}, kDouble{2, 0x1F, 0x80}, kTriple{3, 0x0F, 0x800},
        kQuadruple{4, 0x07, 0x10000};
    if (lead < 0x80) return &kSingle;
    if ((lead & 0xE0) == 0xC0) return &kDouble;
    if ((lead & 0xF0) == 0xE0) return &kTriple;
    if ((lead & 0xF8) == 0xF0) return &kQuadruple;
    return nullptr;  // a continuation byte, or a lead of the five- and six-byte forms
}

bool IsReservedDeviceName(const std::wstring& component) {
    // Windows applies the device name to the part before the first dot, trailing spaces ignored.
    std::wstring base = component.substr(0, component.find(L'.'));
    base.erase(base.find_last_not_of(L' ') + 1);
    std::transform(base.begin(), base.end(), base.begin(), [](wchar_t c) { return std::towupper(c); });
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : kDevices)
        if (base == device) return true;
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0))
        return false;
    wchar_t n = base[3];
    return (n >= L'0' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
}

// The shape of a short (8.3) name the volume may make for a longer one, "UPDATE~1.BAC" for
// "update.backup": 1 to 6 characters, "~" and digits before the first dot, at most 3 after it.
// Such a component could open another file or folder of the destination, whatever its long name. The rule is wider than the names Windows makes ("update~12" has 9 characters before
// the dot) and that costs nothing; it does not reach "~1" (a made short name always keeps at
// least one character of the long name before the "~") nor "abcdefg~1.txt" (no short name has
// 7 characters before "~N", as the part before the dot holds 8 at most).
bool IsShortNameAlias(const std::wstring& component) {
    const size_t dot = component.find(L'.');
    const std::wstring_view base = std::wstring_view(component).substr(0, dot);
    if (dot != std::wstring::npos && component.size() - dot - 1 > 3) return false;
    const size_t tilde = base.rfind(L'~');
    if (tilde == std::wstring_view::npos || tilde < 1 || tilde > 6 || tilde + 1 == base.size()) return false;
    return std::all_of(base.begin() + tilde + 1, base.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

bool IsForbiddenCharacter(wchar_t c) {
    return c < 0x20 || std::wstring_view(L"<>\"|?*:").find(c) != std::wstring_view::npos;
}

bool IsSafeComponent(const std::wstring& component) {
    if (component == L"..") return false;
    if (component.back() == L'.' || component.back() == L' ') return false;
    if (std::any_of(component.begin(), component.end(), IsForbiddenCharacter)) return false;
    return !IsReservedDeviceName(component) && !IsShortNameAlias(component);
}

}  // namespace

bool DecodeUtf8Name(const std::string& raw, std::wstring& name) {
    name.clear();
    for (size_t at = 0; at < raw.size();) {
        const unsigned char lead = static_cast<unsigned char>(raw[at]);
        const Utf8Form* form = FormOf(lead);
        if (!form || form->length > raw.size() - at) return false;
        uint32_t code = lead & form->leadBits;
        for (size_t i = 1; i < form->length; ++i) {
            const unsigned char next = static_cast<unsigned char>(raw[at + i]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if (code < form->least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code < 0x10000) {
            name += static_cast<wchar_t>(code);
        } else {
            code -= 0x10000;
            name += static_cast<wchar_t>(0xD800 + (code >> 10));
            name += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        }
        at += form->length;
    }
    return true;
}

bool SafeRelativePath(const std::wstring& name, EntryPath& path) {
    path = {};
    if (name.empty() || name[0] == L'/' || name[0] == L'\\') return false;  // rooted or UNC
    path.isFolder = name.back() == L'/' || name.back() == L'\\';
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos) end = name.size();
        std::wstring component = name.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == L".") continue;
        if (!IsSafeComponent(component)) return false;
        if (!path.relative.empty()) path.relative += L'\\';
        path.relative += component;
    }
    // A file needs a name; a folder entry may stand for the destination itself.
    return path.isFolder || !path.relative.empty();
}

}  // namespace platform::zip
