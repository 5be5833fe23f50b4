// A frame's composition held back while its program builds it, before it is on the screen.
#pragma once
#include <windows.h>

namespace skin {

// Attaching composes the frame, and the status text, every toolbar item and a change of
// selection each redraw a part of it: a frame built in a dozen steps would draw its items
// many times over, and much of it twice. While a hold lasts those steps only note that the
// picture is out of date; when it ends the frame is composed once, as it would have been drawn
// step by step, and invalidated. A hold taken again on a held frame adds nothing.
class CompositionHold {
public:
    explicit CompositionHold(HWND frame);
    ~CompositionHold();
    CompositionHold(const CompositionHold&) = delete;
    CompositionHold& operator=(const CompositionHold&) = delete;

private:
    HWND frame_;
    bool taken_;  // false when another hold on the frame already lasts
};

// True while the frame's composition is held; the hold then composes the frame at its end.
// Composition and item redraws ask this first.
bool HeldBack(HWND frame);

}  // namespace skin
