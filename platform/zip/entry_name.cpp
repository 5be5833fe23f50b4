#include "entry_name.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace platform::zip {
namespace {

constexpr UINT kLegacyNameCodePage = 936;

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

bool IsForbiddenCharacter(wchar_t c) {
    return c < 0x20 || std::wstring_view(L"<>\"|?*:").find(c) != std::wstring_view::npos;
}

bool IsSafeComponent(const std::wstring& component) {
    if (component == L"..") return false;
    if (component.back() == L'.' || component.back() == L' ') return false;
    if (std::any_of(component.begin(), component.end(), IsForbiddenCharacter)) return false;
    return !IsReservedDeviceName(component);
}

}  // namespace

bool DecodeEntryName(const ZipEntry& entry, std::wstring& name) {
    name.clear();
    if (entry.rawName.empty()) return false;
    UINT codePage = entry.NameIsUtf8() ? CP_UTF8 : kLegacyNameCodePage;
    int size = static_cast<int>(entry.rawName.size());
    int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, entry.rawName.data(), size, nullptr, 0);
    if (n <= 0) return false;
    name.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, entry.rawName.data(), size, name.data(), n) == n;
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
