/*
 * Answers what a screen reader asks about one item of a frame, with the item's type deciding most
 * of it. Name and role come from the item alone. The state also needs the record and the position,
 * because focus is found by comparing positions.
 */
#include "skin/access/item_description.h"

#include <oleacc.h>

#include "skin/frame/item_focus.h"
#include "skin/toolkit/wide_text.h"

namespace skin {
namespace {

// These literals go through AnsiToWide like the item texts, so they must be compiled as code page
// 936 bytes.
const char* CaptionButtonName(CaptionKind kind) {
    switch (kind) {
        case CloseButton: return "关闭";
        case RestoreButton: return "还原";
        case MaximizeButton: return "最大化";
        case MinimizeButton: return "最小化";
        case MainMenuButton: return "主菜单";
        case HelpButton: return "帮助";
        default: return "";
    }
}

}  // namespace

std::wstring ItemName(const SkinItem& item) {
    return AnsiToWide(item.type == CaptionButtonItem ? CaptionButtonName(item.kind) : item.text);
}

LONG ItemRole(const SkinItem& item) {
    switch (item.type) {
        case CaptionButtonItem: return ROLE_SYSTEM_PUSHBUTTON;
        case ToolbarItem: return ROLE_SYSTEM_PAGETAB;
        default: return ROLE_SYSTEM_STATICTEXT;
    }
}

// A position without an item gives 0. The flags add up: a selected toolbar item under the pointer
// gives 0x300082.
LONG ItemState(const WindowRecord& record, int32_t position) {
    const SkinItem* item = record.item(position);
    if (!item) return 0;
    if (item->type == StatusTextItem) return STATE_SYSTEM_READONLY;
    LONG state = STATE_SYSTEM_FOCUSABLE;
    if (item->type == ToolbarItem) state |= STATE_SYSTEM_SELECTABLE;
    if (item->selected) state |= STATE_SYSTEM_SELECTED;
    if (item->hover) state |= STATE_SYSTEM_HOTTRACKED;
    if (item->pressed) state |= STATE_SYSTEM_PRESSED;
    if (FocusedItem(record) == position) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

std::wstring ItemDefaultAction() { return AnsiToWide("单击"); }

}  // namespace skin
