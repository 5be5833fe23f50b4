// A window menu made from a table of items with levels: shown on the menu bar, and usable as a
// popup at a point even while its top item is hidden from the bar.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/handles.h"

namespace platform {

struct MenuItem {
    int level;              // 0 for a top item on the bar; n + 1 belongs to the nearest n above
    const char* text;
    void (*onSelected)();   // null: the item has no command
};

class WindowMenu {
public:
    static constexpr UINT kFirstCommandId = 1000;

    // Builds the tree and puts it on the window's menu bar.
    void Build(HWND owner, const MenuItem* items, size_t count);
    // Shows or hides a top item on the bar; its tree stays usable as a popup.
    void SetTopItemVisible(size_t topIndex, bool visible);
    bool IsTopItemVisible(size_t topIndex) const;
    // Opens a top item's tree at a screen point (left or right button chooses).
    void Popup(size_t topIndex, int screenX, int screenY);
    // Runs the command of a WM_COMMAND id; false when the id is not one of ours.
    bool RunCommand(UINT id) const;
    // Takes the bar off the window before the window goes: a window destroys its menu bar,
    // and the menus belong to this object.
    void DetachFromWindow();

private:
    void RebuildBar();
    void TakeTreesOffBar();

    struct Top {
        const char* text;
        UniqueMenu tree;
        bool visible = true;
    };
    HWND owner_ = nullptr;
    std::vector<Top> tops_;
    std::vector<void (*)()> commands_;  // by id - kFirstCommandId
    UniqueMenu bar_;
};

}  // namespace platform
