// Entry names: decoding, and the check that keeps every entry inside the destination folder.
#pragma once
#include <string>

#include "central_directory.h"

namespace platform::zip {

struct EntryPath {
    std::wstring relative;  // components joined with '\\'; empty for the destination itself
    bool isFolder = false;
};

// The entry's name as UTF-16: UTF-8 when the entry says so (flag bit 11), else code page 936,
// whose tables only the system has (the programs' one decoding of it, platform/text.h).
bool DecodeEntryName(const ZipEntry& entry, std::wstring& name);

// Strict UTF-8 to UTF-16 code units, a surrogate pair beyond the BMP whatever the size of
// wchar_t. False for what MultiByteToWideChar refuses with MB_ERR_INVALID_CHARS: stray or missing
// continuation bytes, overlong forms, surrogates and code points past U+10FFFF.
bool DecodeUtf8Name(const std::string& raw, std::wstring& name);

// The path below the destination that a decoded name stands for. False for a name that is
// absolute or has a drive letter, climbs with "..", names an alternate data stream or a device,
// has a component shaped like a short (8.3) name, which may stand for another file's long name,
// or that Windows would silently change (trailing dots or spaces, characters it forbids).
bool SafeRelativePath(const std::wstring& name, EntryPath& path);

}  // namespace platform::zip
