// A toolbar item's icon at its frame's scale.
#pragma once
#include "platform/dpi_scale.h"
#include "skin/state/records.h"
#include "skin/toolkit/bytes.h"

namespace skin {

// Exactly four bytes are an icon handle (little-endian, as a 32-bit program passes one), which
// the item draws at every scale; anything else is an .ico file, which the item keeps and whose
// image for `scale` it owns (the engine's default icon when the file has none).
void SetItemIcon(SkinItem& item, ByteSpan bytes, platform::DpiScale scale);

// The image of the item's .ico file for `scale`; an item given a handle keeps it.
void RescaleItemIcon(SkinItem& item, platform::DpiScale scale);

}  // namespace skin
