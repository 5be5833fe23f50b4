#include "updater/uninstall_entry.h"

#include <windows.h>

#include "platform/folder_tree.h"
#include "platform/text.h"

namespace pirvex {
namespace {

const wchar_t kEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumora影视";

class RegistryKey {
public:
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    bool Open(const wchar_t* path) {
        return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) == ERROR_SUCCESS;
    }
    std::wstring Text(const wchar_t* name) const {
        wchar_t value[1024] = {};
        DWORD size = sizeof value - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return {};
        return value;
    }
    bool SetText(const wchar_t* name, const std::wstring& text) {
        return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

}  // namespace

bool RecordDisplayVersion(const std::wstring& programFolder, const std::string& version) {
    RegistryKey entry;
    if (!entry.Open(kEntryKey)) return false;
    std::wstring location = WithoutTrailingSeparator(entry.Text(L"InstallLocation"));
    if (location.empty() || !platform::SameName(location, WithoutTrailingSeparator(programFolder))) return false;
    return entry.SetText(L"DisplayVersion", platform::WideFromAnsi(version));
}

}  // namespace pirvex
