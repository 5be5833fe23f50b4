// Which item of a frame takes the pointer at a point. Caption buttons come before everything
// else, the sizing edges included; on a maximised frame they also take the strip above them up
// to the screen's top edge, and the rightmost one the strip beside it up to the right edge, so
// that the pointer flung into the screen's top-right corner lands on Close.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>

#include "skin/state/records.h"

namespace skin {

constexpr int32_t kNoItem = -1;

// The position of the visible item under `point` (window coordinates), or kNoItem; the status
// text is never a target.
int32_t FindItem(const WindowRecord& record, POINT point);

// Whether a visible caption button takes `point` (window coordinates).
bool OnCaptionButton(const WindowRecord& record, POINT point);

// The frame's visible caption button of `kind`, or null when it shows none.
const SkinItem* VisibleCaptionButton(const WindowRecord& record, CaptionKind kind);

// Where the frame's visible caption button of `kind` is on the screen; empty when it shows none.
std::optional<RECT> CaptionButtonOnScreen(HWND frame, CaptionKind kind);

}  // namespace skin
