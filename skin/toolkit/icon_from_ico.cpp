#include <windows.h>

#include "skin/toolkit/ico_layout.h"
#include "skin/toolkit/icon_from_ico.h"

namespace skin {
namespace {

constexpr DWORD kIconFormatVersion = 0x00030000;

}  // namespace

platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width, int* height) {
    IcoEntry entry;
    if (!ReadIcoEntry(bytes, number, entry)) return platform::UniqueIcon();
    if (width) *width = entry.width;
    if (height) *height = entry.height;
    ByteSpan image;
    if (!IcoImageBytes(bytes, entry, image)) return platform::UniqueIcon();
    // Not LR_SHARED (as CreateIconFromResource would have it): a shared icon is never freed,
    // and every toolbar item makes one.
    return platform::UniqueIcon(CreateIconFromResourceEx(const_cast<PBYTE>(image.data),
                                                         static_cast<DWORD>(image.size), TRUE,
                                                         kIconFormatVersion, 0, 0, LR_DEFAULTSIZE));
}

}  // namespace skin
