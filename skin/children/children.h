// Taking over the children of a skinned frame or page window: push-style buttons become
// owner-drawn buttons the engine paints; every other descendant becomes a container.
#pragma once
#include <windows.h>

namespace skin {

// Walks the descendants depth-first in z-order; only windows that exist now are taken over.
// Walking the same tree again changes nothing.
void SkinChildren(HWND parent);

}  // namespace skin
