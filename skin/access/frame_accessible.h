// The accessible object of a skinned frame's client area, as WM_GETOBJECT hands it out: an
// IAccessible over the children of accessible_children.h, with IOleWindow so that readers find
// the frame from it. It keeps only the frame's handle and a weak hold on the frame's record, so
// a reader may keep it past the frame: once the frame is gone every call answers
// CO_E_OBJNOTCONNECTED. It is called on the frame's thread only (COM brings other processes'
// calls there).
#pragma once
#include <windows.h>
#include <oleacc.h>

#include "platform/com_ref.h"

namespace skin {

// A new object for the frame, with one reference for the caller; empty when the frame has no
// record.
platform::ComRef<IAccessible> CreateFrameAccessible(HWND frame);

}  // namespace skin
