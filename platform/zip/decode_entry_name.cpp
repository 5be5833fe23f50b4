#include <windows.h>

#include "entry_name.h"

namespace platform::zip {
namespace {

constexpr UINT kLegacyNameCodePage = 936;

bool DecodeCodePage(UINT codePage, const std::string& raw, std::wstring& name) {
    int size = static_cast<int>(raw.size());
    int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, raw.data(), size, nullptr, 0);
    if (n <= 0) return false;
    name.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, raw.data(), size, name.data(), n) == n;
}

}  // namespace

bool DecodeEntryName(const ZipEntry& entry, std::wstring& name) {
    name.clear();
    if (entry.rawName.empty()) return false;
    if (entry.NameIsUtf8()) return DecodeUtf8Name(entry.rawName, name);
    return DecodeCodePage(kLegacyNameCodePage, entry.rawName, name);
}

}  // namespace platform::zip
