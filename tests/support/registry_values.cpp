/*
 * Reads values under HKEY_CURRENT_USER as type and raw bytes, and takes single values away for the
 * lifetime of a guard object. Remove saves a value before deleting it, and the destructor writes
 * the saved ones back through the key handle opened at construction.
 */
#include "tests/support/registry_values.h"

namespace testsupport {
namespace {

LSTATUS ReadValue(HKEY key, const std::wstring& name, RegistryValue& value) {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    value.data.resize(size);
    status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    // A value that shrank between the two calls would leave surplus zero bytes at the end of the
    // buffer, so it counts as a failed read.
    return status == ERROR_SUCCESS && size != value.data.size() ? ERROR_MORE_DATA : status;
}

}  // namespace

RegistryValues ReadRegistryValues(const wchar_t* path) {
    RegistryValues values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return values;
    // Room for the longest value name the registry allows, 16383 characters, and its terminating
    // null.
    wchar_t name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD length = ARRAYSIZE(name);
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        RegistryValue value;
        if (ReadValue(key, std::wstring(name, length), value) == ERROR_SUCCESS) values[std::wstring(name, length)] = value;
    }
    RegCloseKey(key);
    return values;
}

RemovedRegistryValues::RemovedRegistryValues(const wchar_t* path) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS)
        key_ = nullptr;
}

RemovedRegistryValues::~RemovedRegistryValues() {
    if (!key_) return;
    for (const auto& [name, value] : removed_)
        RegSetValueExW(key_, name.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
    RegCloseKey(key_);
}

bool RemovedRegistryValues::Remove(const std::wstring& name) {
    if (!key_) return true;  // no key, so no such value
    RegistryValue value;
    const LSTATUS read = ReadValue(key_, name, value);
    // A value that is already absent counts as removed. After any other read error it stays, since
    // it could not be put back.
    if (read != ERROR_SUCCESS) return read == ERROR_FILE_NOT_FOUND;
    if (RegDeleteValueW(key_, name.c_str()) != ERROR_SUCCESS) return false;
    // emplace keeps the first copy, so a value that is written again and removed twice still comes
    // back as it was at first.
    removed_.emplace(name, value);
    return true;
}

}  // namespace testsupport
