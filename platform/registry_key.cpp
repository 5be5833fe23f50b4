/*
 * Holds one key handle: Open or Create fills it, the value methods work through it and the
 * destructor closes it. One of those two must succeed before a value is read or written.
 */
#include "platform/registry_key.h"

namespace platform {

RegistryKey::~RegistryKey() {
    if (key_) RegCloseKey(key_);
}

bool RegistryKey::Open(const wchar_t* path) {
    // An object takes one key in its life: once one is held, Open and Create both return false
    // rather than overwrite the handle and leak it.
    return !key_ &&
           RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) == ERROR_SUCCESS;
}

bool RegistryKey::Create(const wchar_t* path) {
    return !key_ && RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) == ERROR_SUCCESS;
}

std::wstring RegistryKey::Text(const wchar_t* name) const {
    wchar_t value[1024] = {};
    // One character is held back, so the zeroed last element ends the text even if the stored
    // value has no terminator. A value that does not fit fails the query and reads as empty.
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return value;
}

bool RegistryKey::SetText(const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and counts the terminator: "abc" is stored as 8.
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RegistryKey::Number(const wchar_t* name, DWORD& value) const {
    DWORD size = sizeof value, type = 0;
    return RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value;
}

bool RegistryKey::SetNumber(const wchar_t* name, DWORD value) {
    return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

}  // namespace platform
