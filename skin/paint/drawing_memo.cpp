/*
 * Replays drawing steps from stored pixels. Draw reads what lies under a step, looks for a stored
 * step with the same key, size and background, and either copies its result back or runs the
 * drawing and stores both pictures. The pixels pass through one scratch DIB that only grows, so a
 * later read overwrites what an earlier one left there. ForgetUnused, called after a composition,
 * drops the steps that went unused.
 */
#include "skin/paint/drawing_memo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace skin {
namespace {

// The scratch grows in steps of this many pixels each way. A drag asks for a little more at
// every step (the pieces along the edge that moves grow with the frame); a new scratch at each
// one would cost a window-sized allocation and its first touch every time.
constexpr int kScratchStep = 256;

// A length of 300 becomes 512, and 256 stays 256.
int RoundedUpToScratchStep(int length) {
    return (length + kScratchStep - 1) / kScratchStep * kScratchStep;
}

}  // namespace

void DrawingMemo::Draw(HDC dc, GpGraphics* graphics, const RECT& area, const std::string& key,
                       const std::function<void()>& draw) {
    // GDI+ may still hold queued drawing; without the flush BitBlt could read the pixels from
    // before it.
    if (graphics) gdip::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
    if (!Read(dc, area, under_)) {
        draw();
        return;
    }
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<Step>& steps = steps_[key];
    // Write relies on the Read above having fitted the scratch to this size. If the copy fails,
    // the loop goes on and the step is drawn after all.
    for (Step& step : steps)
        if (step.width == width && step.height == height && step.before == under_ &&
            Write(dc, area, step.after)) {
            step.used = true;
            return;
        }
    draw();
    if (graphics) gdip::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
    Step step;
    step.width = width;
    step.height = height;
    // Takes the background without copying it; under_ is left empty and the next Read sizes it
    // again. `draw` must not call Draw on this memo, as that would replace under_ midway.
    step.before.swap(under_);
    step.used = true;
    if (Read(dc, area, step.after)) steps.push_back(std::move(step));
}

const std::vector<uint32_t>* DrawingMemo::ReadPixels(HDC dc, const RECT& area) {
    return Read(dc, area, read_) ? &read_ : nullptr;
}

void DrawingMemo::ForgetUnused() {
    for (auto it = steps_.begin(); it != steps_.end();) {
        std::vector<Step>& steps = it->second;
        steps.erase(std::remove_if(steps.begin(), steps.end(),
                                   [](const Step& step) { return !step.used; }),
                    steps.end());
        // Cleared so that a step must be met again in the next round to survive.
        for (Step& step : steps) step.used = false;
        it = steps.empty() ? steps_.erase(it) : std::next(it);
    }
}

bool DrawingMemo::Read(HDC dc, const RECT& area, std::vector<uint32_t>& pixels) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !FitScratch(width, height)) return false;
    if (!BitBlt(scratchDC_.get(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY))
        return false;
    GdiFlush();  // the DIB's memory is read directly
    pixels.resize(static_cast<size_t>(width) * height);
    // Row by row, because the scratch can be wider than the area: its rows lie scratchWidth_
    // pixels apart, those of `pixels` only `width`.
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * width],
                    scratchBits_ + static_cast<size_t>(row) * scratchWidth_,
                    sizeof(uint32_t) * width);
    return true;
}

bool DrawingMemo::Write(HDC dc, const RECT& area, const std::vector<uint32_t>& pixels) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    for (int row = 0; row < height; ++row)
        std::memcpy(scratchBits_ + static_cast<size_t>(row) * scratchWidth_,
                    &pixels[static_cast<size_t>(row) * width], sizeof(uint32_t) * width);
    return BitBlt(dc, area.left, area.top, width, height, scratchDC_.get(), 0, 0, SRCCOPY) != 0;
}

bool DrawingMemo::FitScratch(int width, int height) {
    if (width <= scratchWidth_ && height <= scratchHeight_) return true;
    if (!scratchDC_) scratchDC_.reset(CreateCompatibleDC(nullptr));
    if (!scratchDC_) return false;
    // Neither side shrinks: a request for 100 x 600 on a 512 x 256 scratch gives 512 x 768.
    const int newWidth = RoundedUpToScratchStep(std::max(width, scratchWidth_));
    const int newHeight = RoundedUpToScratchStep(std::max(height, scratchHeight_));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    platform::UniqueBitmap bitmap(
        CreateDIBSection(scratchDC_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    SelectObject(scratchDC_.get(), bitmap.get());
    scratchBitmap_ = std::move(bitmap);  // the one it displaced is no longer selected
    scratchBits_ = static_cast<uint32_t*>(bits);
    scratchWidth_ = newWidth;
    scratchHeight_ = newHeight;
    return true;
}

}  // namespace skin
