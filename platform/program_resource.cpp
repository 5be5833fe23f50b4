/*
 * Maps the program file, finds the named resource and copies its bytes into the caller's string,
 * which is left as it was when a step before the copy fails.
 */
#include "platform/program_resource.h"

#include <windows.h>

#include "platform/handles.h"

namespace platform {

bool ReadDataResource(const std::wstring& programPath, const wchar_t* name, size_t maxBytes, std::string& bytes) {
    // As an image resource: mapped, never run, whatever machine the program was built for.
    Owned<HMODULE, NullTraits<HMODULE, FreeLibrary>> module(LoadLibraryExW(
        programPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return false;
    HRSRC found = FindResourceW(module.get(), name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return false;
    const DWORD size = SizeofResource(module.get(), found);
    // A size equal to `maxBytes` still passes.
    if (size > maxBytes) return false;
    HGLOBAL loaded = LoadResource(module.get(), found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    // Copied because the data lies in the mapped module, which is released on return.
    bytes.assign(static_cast<const char*>(data), size);
    return true;
}

}  // namespace platform
