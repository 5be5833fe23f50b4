// The main program's embedded images.
#pragma once
#include "platform/embedded.h"

LUMORA_EMBEDDED(kTrayIconIco);  // also the icon of the channel item "Lumora首页"
LUMORA_EMBEDDED(kBannerGif);    // the picture box's animation, 88 x 31, 52 frames
