#include "skin/frame/pointer.h"

#include <windowsx.h>

#include "skin/frame/item_actions.h"
#include "skin/frame/item_hit.h"
#include "skin/paint/frame_metrics.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

using ItemFlag = int32_t SkinItem::*;

// Moves a marker (the hover or the press) from its item to `to`, repainting both items.
void MoveMarker(WindowRecord& record, int32_t WindowRecord::*marker, ItemFlag flag, int32_t to) {
    if (SkinItem* from = record.item(record.*marker)) {
        from->*flag = 0;
        RedrawItem(record, record.*marker);
    }
    record.*marker = to;
    if (SkinItem* item = record.item(to)) {
        item->*flag = 1;
        RedrawItem(record, to);
    }
}

void MoveHover(WindowRecord& record, int32_t to) {
    MoveMarker(record, &WindowRecord::hoverItem, &SkinItem::hover, to);
}

void MovePress(WindowRecord& record, int32_t to) {
    MoveMarker(record, &WindowRecord::pressedItem, &SkinItem::pressed, to);
}

// The item clicked by this release, or none.
int32_t Release(WindowRecord& record, int32_t found) {
    const int32_t pressed = record.pressedItem;
    // Removing a toolbar item leaves the press as it was, so it may name no item any more.
    SkinItem* item = record.item(pressed);
    if (item) {
        item->pressed = 0;
        RedrawItem(record, pressed);
    }
    const int32_t clicked = item && pressed == found && !item->selected ? pressed : kNoItem;
    record.pressedItem = kNoItem;
    if (found != record.hoverItem) MoveHover(record, found);
    return clicked;
}

bool InBands(HWND frame, int y) {
    const FrameMetrics metrics = ReadFrameMetrics(frame);
    return y < metrics.bannerHeight || y > metrics.height - metrics.statusHeight;
}

void RequestLeaveNotice(HWND frame) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = frame;
    TrackMouseEvent(&track);
    SetWindowValue(frame, Velkin_bTracking, 1);
}

// A double-click on an item is no click of its own; anywhere else in the bands it maximises or
// restores.
LRESULT OnDoubleClick(HWND frame, const WindowRecord* record, WPARAM wParam, LPARAM lParam, int x, int y) {
    const bool onItem = record && FindItem(*record, POINT{x, y}) != kNoItem;
    if (GetWindowValue(frame, Velkin_MaximizeBox) == 1 && !onItem && InBands(frame, y)) {
        ReleaseCapture();
        PostMessageA(frame, WM_SYSCOMMAND, IsZoomed(frame) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    }
    return CallPreviousProc(frame, WM_LBUTTONDBLCLK, wParam, lParam);
}

}  // namespace

bool UpdateItemStates(WindowRecord& record, UINT message, int x, int y) {
    const int32_t found = FindItem(record, POINT{x, y});
    int32_t clicked = kNoItem;
    switch (message) {
        case WM_MOUSEMOVE:
            // While an item is pressed the hover stays where it is.
            if (found != record.hoverItem && record.pressedItem == kNoItem) MoveHover(record, found);
            break;
        case WM_LBUTTONDOWN:
            if (found != record.pressedItem) MovePress(record, found);
            break;
        case WM_LBUTTONUP:
            if (record.pressedItem != kNoItem) clicked = Release(record, found);
            break;
    }
    // Every state change is complete before the click runs: its procedure may pump messages.
    if (clicked != kNoItem) PerformItemClick(record, clicked);
    return found != kNoItem;
}

void ClearItemHighlights(WindowRecord& record) {
    if (SkinItem* pressed = record.item(record.pressedItem)) {
        pressed->pressed = 0;
        if (record.pressedItem == record.hoverItem) {
            pressed->hover = 0;
            record.hoverItem = kNoItem;
        }
        RedrawItem(record, record.pressedItem);
        record.hoverItem = kNoItem;
    }
    if (SkinItem* hovered = record.item(record.hoverItem)) {
        hovered->hover = 0;
        RedrawItem(record, record.hoverItem);
        record.hoverItem = kNoItem;
    }
}

LRESULT HandlePointerMessage(HWND frame, WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_MOUSELEAVE:
            if (record) ClearItemHighlights(*record);
            SetWindowValue(frame, Velkin_bTracking, 0);
            return CallPreviousProc(frame, message, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            return OnDoubleClick(frame, record, wParam, lParam, x, y);
        case WM_MOUSEMOVE:
            if (!GetWindowValue(frame, Velkin_bTracking)) RequestLeaveNotice(frame);
            break;
    }
    // After a click the record may be gone: only the window handle is used from here on.
    if (record && UpdateItemStates(*record, message, x, y)) return 0;
    if (message == WM_LBUTTONDOWN && GetWindowValue(frame, Velkin_Maximize) == 0 &&
        InBands(frame, y)) {
        // The system's move loop, through WM_NCLBUTTONDOWN; returns when the drag ends.
        ReleaseCapture();
        SendMessageA(frame, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    return CallPreviousProc(frame, message, wParam, lParam);
}

}  // namespace skin
