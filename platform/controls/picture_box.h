// A picture box that shows an image, playing an animated GIF with its own frame delays.
#pragma once
#include "platform/controls/control.h"

#include <memory>
#include <vector>

namespace platform {

class PictureBox : public Control {
public:
    PictureBox(HWND parent, const char* name, int x, int y, int w, int h);
    ~PictureBox() override;
    // Takes a copy of the image file's bytes; false when GDI+ cannot read them.
    bool SetImage(const unsigned char* bytes, size_t size);
    unsigned FrameCount() const;
    unsigned CurrentFrame() const { return frame_; }
    SIZE ImageSize() const;

private:
    struct Image;
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Paint();
    void NextFrame();
    void ScheduleFrame();

    std::unique_ptr<Image> image_;
    std::vector<unsigned> delaysMs_;
    unsigned frame_ = 0;
};

}  // namespace platform
