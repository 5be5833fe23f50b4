#include "platform/program_version.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/text.h"

namespace platform {

bool ReadProductVersion(const std::wstring& programPath, std::string& version) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(programPath.c_str(), &ignored);
    if (size == 0) return false;
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(programPath.c_str(), 0, size, info.data())) return false;

    WORD* translation = nullptr;  // language, code page
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < 2 * sizeof(WORD))
        return false;
    wchar_t query[64];
    std::swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\ProductVersion",
                  translation[0], translation[1]);

    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&value), &length)) return false;
    const std::wstring wide(value, wcsnlen(value, length));
    if (wide.empty()) return false;
    version = AnsiFromWide(wide);
    return true;
}

}  // namespace platform
