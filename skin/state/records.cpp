/*
 * Turns the 1-based positions used by callers into vector indexes, and adds and removes entries. A
 * position outside a list gives null, so 0 and -1 can serve as "none" without a check of their
 * own.
 */
#include "skin/state/records.h"

#include <algorithm>
#include <utility>

namespace skin {

SkinItem* WindowRecord::item(int32_t position) {
    // Shares the const overload's range check; casting const away is sound because this record is
    // not const.
    return const_cast<SkinItem*>(std::as_const(*this).item(position));
}

const SkinItem* WindowRecord::item(int32_t position) const {
    if (position < 1 || position > itemCount()) return nullptr;
    return &items[static_cast<size_t>(position - 1)];
}

int32_t AddItem(WindowRecord& record, ItemType type, CaptionKind kind, int32_t x, int32_t y,
                int32_t width, int32_t height, const std::string& text, HICON icon) {
    SkinItem item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.type = type;
    item.kind = kind;
    item.text = text;
    item.icon = icon;
    item.rect = RECT{x, y, x + width, y + height};
    item.visible = 1;
    // Counted before the push, so a third item gets index 3, the same number that is returned.
    item.index = record.itemCount() + 1;
    record.items.push_back(std::move(item));
    return record.itemCount();
}

WindowRecord* WindowList::at(intptr_t position) const {
    if (position < 1 || position > size()) return nullptr;
    return records_[static_cast<size_t>(position - 1)].get();
}

int32_t WindowList::Append(std::unique_ptr<WindowRecord> record) {
    records_.push_back(std::move(record));
    return size();
}

bool WindowList::RemoveFirst(HWND window) {
    auto found = std::find_if(records_.begin(), records_.end(),
                              [window](const auto& record) { return record->hwnd == window; });
    if (found == records_.end()) return false;
    // Destroys the record too, so pointers to it end here; the other records keep their addresses.
    records_.erase(found);
    return true;
}

}  // namespace skin
