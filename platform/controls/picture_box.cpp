/*
 * Decodes an image with GDI+ and plays its frames in a child window. SetImage swaps in the picture
 * and its delays and starts a one-frame timer; each WM_TIMER goes through Proc to NextFrame, which
 * picks the next frame, asks for a repaint and sets the timer again. Paint draws whichever frame
 * is active. GDI+ must be started before SetImage and stay up until the image is gone.
 */
#include "platform/controls/picture_box.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

namespace platform {
namespace {
const char kClassName[] = "LumoraPictureBox";
constexpr UINT_PTR kFrameTimer = 1;
// Browsers treat very short GIF delays as 100 ms; so do we, so the animation keeps its pace.
constexpr unsigned kShortestDelayMs = 20, kDefaultDelayMs = 100;

void RegisterClassOnce() {
    WNDCLASSA wc{};
    // A class can be registered only once per module, so later boxes find it here and reuse it.
    if (GetClassInfoA(GetModuleHandleA(nullptr), kClassName, &wc)) return;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
}
}  // namespace

struct PictureBox::Image {
    IStream* stream = nullptr;  // GDI+ reads from it for the image's whole life
    std::unique_ptr<Gdiplus::Image> image;
    ~Image() {
        // The image goes first, since it may still read from the stream while it is being
        // destroyed.
        image.reset();
        if (stream) stream->Release();
    }
};

PictureBox::PictureBox(HWND parent, const char* name, int x, int y, int w, int h)
    : Control(name, (RegisterClassOnce(),
                     CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                                     GetModuleHandleA(nullptr), nullptr))) {
    // The pointer is stored before Proc is installed, because Proc uses it unchecked for WM_PAINT
    // and WM_TIMER.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PictureBox::Proc));
}

PictureBox::~PictureBox() {
    // The window may already be gone with its parent. If it lives on, it gets the default
    // procedure back, so no later message reaches the destroyed object.
    if (IsWindow(hwnd_)) {
        KillTimer(hwnd_, kFrameTimer);
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    }
}

// All is read into locals first, so on failure the old image, its delays and its timer carry on
// untouched.
bool PictureBox::SetImage(const unsigned char* bytes, size_t size) {
    auto next = std::make_unique<Image>();
    next->stream = SHCreateMemStream(bytes, static_cast<UINT>(size));
    if (!next->stream) return false;
    next->image.reset(Gdiplus::Image::FromStream(next->stream));
    if (!next->image || next->image->GetLastStatus() != Gdiplus::Ok) return false;

    std::vector<unsigned> delays;
    GUID timeDimension = Gdiplus::FrameDimensionTime;
    unsigned frames = next->image->GetFrameCount(&timeDimension);
    UINT propertySize = next->image->GetPropertyItemSize(PropertyTagFrameDelay);
    if (frames > 1 && propertySize > 0) {
        // The item's value pointer points into this same buffer, so the buffer must live until the
        // delays are read.
        std::vector<unsigned char> buffer(propertySize);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
        if (next->image->GetPropertyItem(PropertyTagFrameDelay, propertySize, item) == Gdiplus::Ok) {
            const auto* hundredths = static_cast<const UINT*>(item->value);
            size_t count = item->length / sizeof(UINT);
            for (unsigned i = 0; i < frames; ++i) {
                // Delays come in hundredths of a second: 5 gives 50 ms, 2 gives 20 ms and is kept,
                // 0 or 1 falls below the limit and becomes 100 ms. Frames past the end of the
                // table get 100 ms too.
                unsigned ms = i < count ? hundredths[i] * 10 : kDefaultDelayMs;
                delays.push_back(ms < kShortestDelayMs ? kDefaultDelayMs : ms);
            }
        }
    }
    // Stops the old image's timer first, as the new image may be a still one that sets none.
    KillTimer(hwnd_, kFrameTimer);
    image_ = std::move(next);
    delaysMs_ = std::move(delays);
    frame_ = 0;
    ScheduleFrame();
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

unsigned PictureBox::FrameCount() const {
    if (!image_) return 0;
    GUID timeDimension = Gdiplus::FrameDimensionTime;
    unsigned frames = image_->image->GetFrameCount(&timeDimension);
    // An image that reports no time frames still counts as one.
    return frames ? frames : 1;
}

SIZE PictureBox::ImageSize() const {
    if (!image_) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(image_->image->GetWidth()), static_cast<LONG>(image_->image->GetHeight())};
}

void PictureBox::ScheduleFrame() {
    // With no delay table there is no timer, and the first frame stays.
    if (delaysMs_.size() > 1) SetTimer(hwnd_, kFrameTimer, delaysMs_[frame_], nullptr);
}

void PictureBox::NextFrame() {
    KillTimer(hwnd_, kFrameTimer);
    // The timer runs only with two or more delays, so the divisor is never zero; after the last
    // frame it wraps to 0.
    frame_ = (frame_ + 1) % static_cast<unsigned>(delaysMs_.size());
    GUID timeDimension = Gdiplus::FrameDimensionTime;
    image_->image->SelectActiveFrame(&timeDimension, frame_);
    // No background erase between frames, which would flicker.
    InvalidateRect(hwnd_, nullptr, FALSE);
    ScheduleFrame();
}

void PictureBox::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (image_) {
        Gdiplus::Graphics graphics(dc);
        // The size in pixels is given because GDI+ would otherwise scale the picture by its stored
        // resolution.
        graphics.DrawImage(image_->image.get(), 0, 0, image_->image->GetWidth(), image_->image->GetHeight());
    }
    EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK PictureBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PictureBox*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT: self->Paint(); return 0;
    case WM_TIMER:
        if (wParam == kFrameTimer) {
            self->NextFrame();
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace platform
