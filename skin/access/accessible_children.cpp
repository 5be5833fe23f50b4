/*
 * Builds the child list afresh from the record on each call and finds an item's id by searching
 * that list, so ids follow the record's present state.
 */
#include "skin/access/accessible_children.h"

#include "skin/frame/item_focus.h"

namespace skin {

std::vector<AccessibleChild> AccessibleChildren(const WindowRecord& record) {
    std::vector<AccessibleChild> children;
    for (const int32_t position : KeyboardRing(record)) children.push_back(AccessibleChild{position, nullptr});
    if (const SkinItem* status = record.item(record.statusItem); status && status->visible)
        children.push_back(AccessibleChild{record.statusItem, nullptr});
    if (record.contentWindow && IsWindow(record.contentWindow))
        children.push_back(AccessibleChild{0, record.contentWindow});
    return children;
}

LONG ChildIdOfItem(const WindowRecord& record, int32_t position) {
    const std::vector<AccessibleChild> children = AccessibleChildren(record);
    // The content window's entry also carries position 0, so it is ruled out first. An item at
    // index 2 gets id 3.
    for (size_t i = 0; i < children.size(); ++i)
        if (!children[i].contentWindow && children[i].position == position) return static_cast<LONG>(i + 1);
    return 0;
}

}  // namespace skin
