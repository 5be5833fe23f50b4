// The main program's embedded images.
#pragma once
#include "platform/embedded.h"

LUMORA_EMBEDDED(kTrayIconIco);  // the 100 % image of the channel item "Lumora首页"
LUMORA_EMBEDDED(kBannerGif);    // the picture box's animation, 88 x 31, 52 frames

// The channel items' icons, one .ico file each: the 100 % image first, then one drawn for each
// of 125, 150, 175 and 200 %.
LUMORA_EMBEDDED(kChannelIcon_hd_badge);
LUMORA_EMBEDDED(kChannelIcon_peers);
LUMORA_EMBEDDED(kChannelIcon_music_notes);
LUMORA_EMBEDDED(kChannelIcon_clapperboard);
LUMORA_EMBEDDED(kChannelIcon_monitor);
LUMORA_EMBEDDED(kChannelIcon_football);
LUMORA_EMBEDDED(kChannelIcon_eye);
LUMORA_EMBEDDED(kChannelIcon_flame);
LUMORA_EMBEDDED(kChannelIcon_satellite_dish);
LUMORA_EMBEDDED(kChannelIcon_tv);
LUMORA_EMBEDDED(kChannelIcon_home);
LUMORA_EMBEDDED(kChannelIcon_directory);
