// A key of the current user's registry hive, closed with the object.
#pragma once
#include <windows.h>

#include <string>

namespace platform {

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // HKEY_CURRENT_USER\`path`, for reading and writing values; false when it is not there.
    bool Open(const wchar_t* path);
    // The same, made first with the keys above it when missing.
    bool Create(const wchar_t* path);

    // A REG_SZ value; empty when missing or of another type.
    std::wstring Text(const wchar_t* name) const;
    bool SetText(const wchar_t* name, const std::wstring& text);
    // A REG_DWORD value; false when missing or of another type.
    bool Number(const wchar_t* name, DWORD& value) const;
    bool SetNumber(const wchar_t* name, DWORD value);

private:
    HKEY key_ = nullptr;
};

}  // namespace platform
