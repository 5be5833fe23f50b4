// The few Win32 calls that the name decode, the extraction plan and the INI text make, for their
// native fuzz targets: only what those files use, with the semantics they rely on. The programs
// build the same files against the real header.
#pragma once
#include <cstdint>

using UINT = unsigned int;
using DWORD = uint32_t;

constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;

// Code page 936 with MB_ERR_INVALID_CHARS only (code_page_936.cpp): 0 for any byte sequence that
// does not decode, or when `wideSize` units are too few; with `wideSize` 0, the units needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int size, wchar_t* wide, int wideSize);

// Upper case per UTF-16 unit, as the C library's Unicode tables have it (upper_case.cpp).
DWORD CharUpperBuffW(wchar_t* text, DWORD length);
