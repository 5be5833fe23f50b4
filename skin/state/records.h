// The per-window records of the engine: `WindowRecord` with its `SkinItem` list, and the
// engine-wide `WindowList`. Positions in both lists count from 1.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace skin {

enum ItemType : int32_t { StatusTextItem = 0, CaptionButtonItem = 1, ToolbarItem = 2 };

enum CaptionKind : int32_t {
    NoCaption = 0,
    CloseButton = 1,
    RestoreButton = 2,
    MaximizeButton = 3,
    MinimizeButton = 4,
    MainMenuButton = 5,
    HelpButton = 7,
};

// Toolbar items sit in one row in the toolbar band, 2 pixels apart (design pixels, see
// platform/dpi_scale.h; `nextToolbarX` counts in them too).
inline constexpr int32_t kFirstToolbarX = 5;
inline constexpr int32_t kToolbarStep = 62;
inline constexpr int32_t kToolbarY = 27;
inline constexpr int32_t kToolbarItemWidth = 60;
inline constexpr int32_t kToolbarHeight = 52;
inline constexpr int32_t kToolbarIconSize = 32;  // square, centred at the item's top

// A procedure the program registered; kept as its address, 0 meaning none.
using Procedure = void (*)();

struct SkinItem {
    int32_t x = 0, y = 0, width = 0, height = 0;
    ItemType type = StatusTextItem;
    CaptionKind kind = NoCaption;
    int32_t index = 0;  // own position when added; not renumbered when items are removed
    std::string text;
    HICON icon = nullptr;  // what is drawn; owned only when it is `ownedIcon`
    // An icon the engine made from .ico bytes for this item, freed with the item (when it is
    // removed, when its window is destroyed, when the engine stops). Handles a program passed
    // in and the default icon are not the item's.
    platform::UniqueIcon ownedIcon;
    // The .ico file `ownedIcon` was made from, kept so that another scale picks its image from
    // it again; empty for an icon handle.
    std::string iconFile;
    RECT rect{};           // (x, y, x + width, y + height), kept in step by whoever moves it
    int32_t hover = 0, pressed = 0, selected = 0, visible = 0;
    int32_t focusMark = 0;  // the keyboard's focus is on it and keyboard cues are shown
    HWND pageWindow = nullptr;
    uintptr_t callback = 0;
};

struct WindowRecord {
    explicit WindowRecord(HWND window) : hwnd(window) {}

    HWND hwnd;
    int32_t hoverItem = -1;    // -1: no item
    int32_t pressedItem = -1;  // -1: no item
    int32_t keyFocusItem = -1;  // the item the keyboard is on while the frame has the focus; -1: none
    int32_t focusCuesHidden = 0;  // UISF_HIDEFOCUS, as the frame was last told
    int32_t nextToolbarX = kFirstToolbarX;
    int32_t toolbarCount = 0;
    int32_t statusItem = 0;  // 0: no status-text item
    HWND contentWindow = nullptr;  // the program's child window that readers get as the frame's content
    std::vector<SkinItem> items;
    // Lives exactly as long as the record: objects handed to other programs hold it weakly and
    // so know when the frame is gone.
    const std::shared_ptr<const bool> life = std::make_shared<const bool>(true);

    int32_t itemCount() const { return static_cast<int32_t>(items.size()); }
    // The item at `position` (1..itemCount), or null outside.
    SkinItem* item(int32_t position);
    const SkinItem* item(int32_t position) const;
};

// Appends a `SkinItem` (visible, everything not given 0) and returns its position.
int32_t AddItem(WindowRecord& record, ItemType type, CaptionKind kind, int32_t x, int32_t y,
                int32_t width, int32_t height, const std::string& text, HICON icon = nullptr);

class WindowList {
public:
    int32_t size() const { return static_cast<int32_t>(records_.size()); }
    // The record at `position` (1..size), or null outside.
    WindowRecord* at(intptr_t position) const;
    // Returns the record's position, the list's new size.
    int32_t Append(std::unique_ptr<WindowRecord> record);
    // Takes out the first record of `window`; the records behind it move up one position.
    bool RemoveFirst(HWND window);
    void Clear() { records_.clear(); }

    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

private:
    // Records stay where they are in memory while the list changes around them.
    std::vector<std::unique_ptr<WindowRecord>> records_;
};

}  // namespace skin
