// What each drawing step of a composition did to the pixels under it, so that the next
// composition can copy the result instead of drawing the same thing over the same pixels again.
// A live resize recomposes the whole frame at every step, and most steps (labels, buttons,
// corners, the gloss while only the height changes) meet exactly the pixels they met before.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/handles.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

class DrawingMemo {
public:
    DrawingMemo() = default;
    DrawingMemo(const DrawingMemo&) = delete;
    DrawingMemo& operator=(const DrawingMemo&) = delete;

    // Runs `draw`, which draws through `graphics` or GDI on `dc` and touches nothing outside
    // `area`, unless the step named `key` met exactly these pixels in `area` before: then the
    // pixels it left are copied back instead. `key` names everything the step's result depends
    // on besides those pixels; one key may have met several backgrounds (the same label on a
    // plain and on a selected item). An empty `area` only draws.
    void Draw(HDC dc, GpGraphics* graphics, const RECT& area, const std::string& key,
              const std::function<void()>& draw);

    // The pixels of `area` on `dc`, row by row, valid until the next call; null when they cannot
    // be read. The memo keeps the buffer: a window-wide one made anew at every composition of a
    // drag would cost more than the read.
    const std::vector<uint32_t>* ReadPixels(HDC dc, const RECT& area);

    // Drops the steps that were not met since the last call; a composition calls it at its end,
    // so the memo holds what the last composition drew and no more.
    void ForgetUnused();

private:
    struct Step {
        int width = 0, height = 0;
        std::vector<uint32_t> before, after;
        bool used = false;
    };

    bool Read(HDC dc, const RECT& area, std::vector<uint32_t>& pixels);
    bool Write(HDC dc, const RECT& area, const std::vector<uint32_t>& pixels);
    bool FitScratch(int width, int height);

    std::unordered_map<std::string, std::vector<Step>> steps_;
    std::vector<uint32_t> under_, read_;
    // A 32-bit top-down DIB through which the surface's pixels are read and written; declared
    // first so that it is deleted after the DC it is selected into.
    platform::UniqueBitmap scratchBitmap_;
    platform::UniqueDC scratchDC_;
    uint32_t* scratchBits_ = nullptr;
    int scratchWidth_ = 0, scratchHeight_ = 0;
};

}  // namespace skin
