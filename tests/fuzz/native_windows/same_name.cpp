// platform::SameName (platform/folder_tree.h) for the native fuzz targets, whose other calls the
// fuzz build has no use for: an ordinal comparison with case ignored, per UTF-16 unit through
// the shim's upper case, as CompareStringOrdinal compares.
#include <string>

#include "platform/folder_tree.h"
#include "windows.h"

namespace platform {

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    std::wstring upperA = a, upperB = b;
    CharUpperBuffW(upperA.data(), static_cast<DWORD>(upperA.size()));
    CharUpperBuffW(upperB.data(), static_cast<DWORD>(upperB.size()));
    return upperA == upperB;
}

}  // namespace platform
