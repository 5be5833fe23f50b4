// GDI+ images loaded from file bytes or from files: the `SkinImage` class and `ImageFromBytes`.
#pragma once
#include <memory>
#include <string>

#include "skin/toolkit/bytes.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

struct GlobalMemoryTraits {
    static HGLOBAL invalid() { return nullptr; }
    static bool valid(HGLOBAL v) { return v != nullptr; }
    static void close(HGLOBAL v) { GlobalFree(v); }
};
using GlobalMemory = platform::Owned<HGLOBAL, GlobalMemoryTraits>;

// An image read through a stream over a memory block. GDI+ may go back to the stream while the
// image lives, so the block is released only after the image (members go in reverse order).
struct LoadedImage {
    GlobalMemory memory;
    size_t memorySize = 0;
    OwnedImage image;
};

// Empty when the bytes hold no image GDI+ can read. Sizes are written where a pointer is given.
LoadedImage ImageFromBytes(ByteSpan bytes, UINT* width = nullptr, UINT* height = nullptr);

// One image with the memory it was loaded from. A failed load leaves the object as it was.
class SkinImage {
public:
    SkinImage() = default;
    virtual ~SkinImage();
    // A deep copy: the copy has its own image and memory block, so both can be disposed.
    virtual std::unique_ptr<SkinImage> Copy() const;
    // Releases the image and its memory; the width and height keep their values.
    virtual void Dispose();
    virtual bool LoadFromBytes(ByteSpan bytes);
    virtual bool LoadFromFile(const std::string& path);
    // Takes ownership of `image` (0 empties the object and zeroes the sizes).
    virtual void SetImage(GpImage* image);
    virtual GpImage* GetImage() const;
    virtual UINT GetWidth() const;
    virtual UINT GetHeight() const;

    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;

private:
    LoadedImage picture_;
    UINT width_ = 0;
    UINT height_ = 0;
};

}  // namespace skin
