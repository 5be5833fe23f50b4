/*
 * Gives an item its icon, either a borrowed handle or an image made from .ico bytes that the item
 * keeps for later scales.
 */
#include "skin/state/item_icon.h"

#include <string>

#include "skin/state/state.h"
#include "skin/toolkit/icon_from_ico.h"

namespace skin {

void SetItemIcon(SkinItem& item, ByteSpan bytes, platform::DpiScale scale) {
    // Clearing both first leaves iconFile empty for a handle, which is how RescaleItemIcon knows
    // to leave that item alone.
    item.ownedIcon.reset();
    item.iconFile.clear();
    if (bytes.size == 4) {
        uint32_t handle = 0;
        ReadU32(bytes, 0, handle);
        // Handles are 32-bit values, sign-extended on 64-bit Windows.
        item.icon = reinterpret_cast<HICON>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
        return;
    }
    item.iconFile.assign(reinterpret_cast<const char*>(bytes.data), bytes.size);
    item.ownedIcon = IconForScale(ByteSpan(item.iconFile), kToolbarIconSize, scale);
    const EngineState* engine = Engine();
    item.icon = item.ownedIcon ? item.ownedIcon.get()
                               : engine ? engine->resources.DefaultItemIcon.get() : nullptr;
}

void RescaleItemIcon(SkinItem& item, platform::DpiScale scale) {
    if (item.iconFile.empty()) return;
    // Moved out because SetItemIcon clears iconFile before it reads the span, which must not point
    // into it.
    const std::string file = std::move(item.iconFile);
    SetItemIcon(item, ByteSpan(file), scale);
}

}  // namespace skin
