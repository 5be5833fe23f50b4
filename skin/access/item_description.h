// What a screen reader is told of one item of the frame: its name, role, state and whether it
// has a default action. Names are the program's code page 936 text in UTF-16.
#pragma once
#include <windows.h>

#include <string>

#include "skin/state/records.h"

namespace skin {

// A caption button by what it does (关闭, 最大化, 还原, 最小化, 主菜单, 帮助); a toolbar item by
// its label; the status text by its text.
std::wstring ItemName(const SkinItem& item);

// Push button, page tab or static text.
LONG ItemRole(const SkinItem& item);

// The STATE_SYSTEM_ flags of the item at `position`: selected (toolbar items), hot under the
// pointer, pressed, and focused while the keyboard is on it in the frame that has the focus.
LONG ItemState(const WindowRecord& record, int32_t position);

// The name of what the default action does: a click, for every item that takes one.
std::wstring ItemDefaultAction();

}  // namespace skin
