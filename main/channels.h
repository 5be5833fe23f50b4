// The channel bar: the channel table, one click procedure per row, and the start channel.
#pragma once
#include <windows.h>

#include <array>
#include <cstddef>

namespace lumora {

struct ChannelItem {
    const char* label;
    const unsigned char* icon;  // an .ico file with one image
    unsigned long iconSize;
    const char* pagePath;       // appended to the portal's base URL, exactly as it stands
};

constexpr size_t kChannelCount = 12;
// In bar order, left to right.
extern const ChannelItem kChannels[kChannelCount];

// The click procedure of each row: loads the row's page into the browser box, hides the
// picture box and gives the browser box the focus.
extern const std::array<void (*)(), kChannelCount> kSelectChannel;

// Adds the twelve items to the skinned window's toolbar band, each with its procedure.
void AddChannelBar(HWND window);
// Marks "首页目录" as the selected item; its procedure never runs, since the selected item
// takes no clicks.
void SelectStartChannel();

}  // namespace lumora
