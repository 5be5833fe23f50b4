#include <windows.h>

#include "skin/toolkit/ico_layout.h"
#include "skin/toolkit/icon_from_ico.h"

namespace skin {
namespace {

constexpr DWORD kIconFormatVersion = 0x00030000;

// `sizing`: LR_DEFAULTSIZE for the system's icon size, 0 for the image's own.
platform::UniqueIcon MakeIcon(ByteSpan bytes, int number, UINT sizing, int* width = nullptr,
                              int* height = nullptr) {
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
                                                         kIconFormatVersion, 0, 0, sizing));
}

}  // namespace

platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width, int* height) {
    return MakeIcon(bytes, number, LR_DEFAULTSIZE, width, height);
}

platform::UniqueIcon IconForScale(ByteSpan bytes, int designSize, platform::DpiScale scale) {
    if (scale.IsDesign()) return IconFromIcoBytes(bytes, 0);
    if (bytes.size < 6) return platform::UniqueIcon();
    const int count = bytes.data[4] | bytes.data[5] << 8;  // the directory's image count
    const int wanted = scale(designSize);
    int chosen = -1, chosenWidth = 0;
    IcoEntry entry;
    for (int number = 0; number < count && ReadIcoEntry(bytes, number, entry); ++number) {
        const int width = entry.width ? entry.width : 256;
        const bool fits = width >= wanted, chosenFits = chosen >= 0 && chosenWidth >= wanted;
        // Of images as wide, the later one: files put the images drawn for a scale after the first.
        const bool better = chosen < 0 || (fits && (!chosenFits || width <= chosenWidth)) ||
                            (!fits && !chosenFits && width >= chosenWidth);
        if (better) {
            chosen = number;
            chosenWidth = width;
        }
    }
    // At its own size: the image was drawn for the pixels it is shown at.
    return chosen < 0 ? platform::UniqueIcon() : MakeIcon(bytes, chosen, 0);
}

}  // namespace skin
