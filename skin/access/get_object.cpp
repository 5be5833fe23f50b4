#include "skin/access/get_object.h"

#include "skin/access/frame_accessible.h"
#include "skin/state/state.h"

namespace skin {

LRESULT OnGetObject(HWND frame, WPARAM wParam, LPARAM lParam) {
    // The object id arrives as a 32-bit value, not sign-extended on every system.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
        if (const platform::ComRef<IAccessible> object = CreateFrameAccessible(frame))
            // The result holds its own reference; ours goes with `object`. The interface id
            // is __uuidof's: mingw's oleacc import library links IID_IAccessible to a call
            // stub, whose bytes no system knows as an interface.
            return LresultFromObject(__uuidof(IAccessible), wParam, object.get());
    }
    return CallPreviousProc(frame, WM_GETOBJECT, wParam, lParam);
}

}  // namespace skin
