// The values of a key of the current user's hive, read whole, and a guard that puts back every
// value a test takes away, also when the test fails.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};
using RegistryValues = std::map<std::wstring, RegistryValue>;

// Every value of HKEY_CURRENT_USER\`path` by name; none when the key is not there.
RegistryValues ReadRegistryValues(const wchar_t* path);

class RemovedRegistryValues {
public:
    explicit RemovedRegistryValues(const wchar_t* path);
    ~RemovedRegistryValues();  // puts back what Remove took, as it was
    RemovedRegistryValues(const RemovedRegistryValues&) = delete;
    RemovedRegistryValues& operator=(const RemovedRegistryValues&) = delete;

    // Takes the value away if it is there; false when it is there and stays.
    bool Remove(const std::wstring& name);

private:
    HKEY key_ = nullptr;
    RegistryValues removed_;
};

}  // namespace testsupport
