#include "skin/access/deferred_click.h"

#include "skin/frame/item_actions.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// Registered, so that it never meets a message of the program's own range.
UINT ItemClickMessage() {
    static const UINT message = RegisterWindowMessageW(L"LumoraSkinItemClick");
    return message;
}

}  // namespace

bool PostItemClick(HWND frame, int32_t position) {
    return PostMessageW(frame, ItemClickMessage(), static_cast<WPARAM>(position), 0) != FALSE;
}

bool RunPostedItemClick(HWND frame, UINT message, WPARAM wParam) {
    if (message != ItemClickMessage()) return false;
    WindowRecord* record = LookupWindowRecord(frame);
    const int32_t position = static_cast<int32_t>(wParam);
    const SkinItem* item = record ? record->item(position) : nullptr;
    // The item may have changed since the click was asked for.
    if (item && TakesClick(*item)) PerformItemClick(*record, position);
    return true;
}

}  // namespace skin
