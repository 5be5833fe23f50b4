/*
 * Turns a flat table of levelled items into popup trees, one for each top item, and hangs the
 * visible ones on a bar that is made anew whenever visibility changes. The trees belong to tops_
 * and outlast each bar, so Popup can open one that the bar does not show. A chosen item's id leads
 * RunCommand to its function.
 */
#include "platform/controls/menu.h"

#include "platform/text.h"

namespace platform {

void WindowMenu::Build(HWND owner, const MenuItem* items, size_t count) {
    owner_ = owner;
    std::vector<HMENU> parents;  // parents[level] is the menu that items of level + 1 go into
    for (size_t i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        bool hasChildren = i + 1 < count && items[i + 1].level > item.level;
        if (item.level == 0) {
            // The text pointer is kept, not copied, and read again at each rebuild, so the table's
            // strings must outlive the menu.
            tops_.push_back(Top{item.text, UniqueMenu(CreatePopupMenu())});
            parents.assign(1, tops_.back().tree.get());
            continue;
        }
        if (parents.size() < static_cast<size_t>(item.level)) continue;  // a level skipped: ignore
        HMENU parent = parents[item.level - 1];
        // Drops the menus deeper than this item. For levels 0, 1, 2, 1 the last item cuts the list
        // back to the top's tree, so it lands beside the first level 1 item.
        parents.resize(item.level);
        if (hasChildren) {
            HMENU sub = CreatePopupMenu();  // owned by its parent from here on
            AppendMenuW(parent, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), WideFromAnsi(item.text).c_str());
            parents.push_back(sub);
        } else {
            UINT id = kFirstCommandId + static_cast<UINT>(commands_.size());
            // Null commands are stored too, so ids stay in step with positions: the first leaf
            // gets 1000, the second 1001.
            commands_.push_back(item.onSelected);
            AppendMenuW(parent, MF_STRING, id, WideFromAnsi(item.text).c_str());
        }
    }
    RebuildBar();
}

void WindowMenu::RebuildBar() {
    TakeTreesOffBar();
    // SetMenu does not destroy the menu it replaces, so the old bar is taken off the window here
    // and then freed.
    SetMenu(owner_, nullptr);
    bar_.reset();
    bool any = false;
    for (const Top& top : tops_) any = any || top.visible;
    if (!any) {
        DrawMenuBar(owner_);
        return;
    }
    bar_.reset(CreateMenu());
    for (const Top& top : tops_)
        if (top.visible)
            AppendMenuW(bar_.get(), MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(top.tree.get()),
                        WideFromAnsi(top.text).c_str());
    SetMenu(owner_, bar_.get());
    DrawMenuBar(owner_);
}

void WindowMenu::TakeTreesOffBar() {
    // The trees must outlive the bar, so they are taken off it before it is destroyed.
    if (bar_)
        while (GetMenuItemCount(bar_.get()) > 0) RemoveMenu(bar_.get(), 0, MF_BYPOSITION);
}

void WindowMenu::DetachFromWindow() {
    // The window's menu is cleared only if it is still this bar; one set by someone else stays.
    if (owner_ && GetMenu(owner_) == bar_.get()) SetMenu(owner_, nullptr);
    TakeTreesOffBar();
    bar_.reset();
}

void WindowMenu::SetTopItemVisible(size_t topIndex, bool visible) {
    if (topIndex >= tops_.size() || tops_[topIndex].visible == visible) return;
    tops_[topIndex].visible = visible;
    RebuildBar();
}

bool WindowMenu::IsTopItemVisible(size_t topIndex) const {
    return topIndex < tops_.size() && tops_[topIndex].visible;
}

void WindowMenu::Popup(size_t topIndex, int screenX, int screenY) {
    if (topIndex >= tops_.size()) return;
    // The owner must be in front, or the popup does not close when the user clicks elsewhere.
    SetForegroundWindow(owner_);
    // Without TPM_RETURNCMD the choice reaches the owner as WM_COMMAND, whose id RunCommand takes.
    TrackPopupMenu(tops_[topIndex].tree.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screenX,
                   screenY, 0, owner_, nullptr);
    // An empty message makes the owner's queue turn once after the menu closes; without it the
    // next popup may vanish at once.
    PostMessageW(owner_, WM_NULL, 0, 0);
}

bool WindowMenu::RunCommand(UINT id) const {
    if (id < kFirstCommandId || id - kFirstCommandId >= commands_.size()) return false;
    // An item without a command still counts as ours, so the result is true.
    if (auto command = commands_[id - kFirstCommandId]) command();
    return true;
}

}  // namespace platform
