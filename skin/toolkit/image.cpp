/*
 * Turns file bytes or a file path into a GDI+ image and keeps it together with the memory it may
 * still read from. The byte route copies the input into a global block, opens a stream over it and
 * decodes that; the path route lets GDI+ read the file, so no block is kept. Both finish decoding
 * before SetImage replaces the old picture, which is why a failed load changes nothing.
 */
#include "skin/toolkit/image.h"

#include <cstring>

#include "platform/com_ref.h"
#include "skin/toolkit/wide_text.h"

namespace skin {
namespace {

using OwnedStream = platform::ComRef<IStream>;

GlobalMemory CopyToGlobal(ByteSpan bytes) {
    GlobalMemory block(GlobalAlloc(GMEM_FIXED, bytes.size));
    if (!block) return block;
    void* target = GlobalLock(block.get());
    std::memcpy(target, bytes.data, bytes.size);
    GlobalUnlock(block.get());
    return block;
}

}  // namespace

LoadedImage ImageFromBytes(ByteSpan bytes, UINT* width, UINT* height) {
    LoadedImage loaded;
    if (bytes.empty()) return loaded;
    loaded.memory = CopyToGlobal(bytes);
    if (!loaded.memory) return LoadedImage();
    loaded.memorySize = bytes.size;
    IStream* rawStream = nullptr;
    // The stream must not free the block: the block belongs to the image's owner.
    if (CreateStreamOnHGlobal(loaded.memory.get(), FALSE, &rawStream) != S_OK) return LoadedImage();
    OwnedStream stream(rawStream);  // GDI+ holds its own reference while it needs one
    GpImage* image = nullptr;
    if (gdip::GdipLoadImageFromStream(stream.get(), &image) != Gdiplus::Ok || !image) {
        if (image) gdip::GdipDisposeImage(image);
        return LoadedImage();
    }
    loaded.image.reset(image);
    if (width) gdip::GdipGetImageWidth(image, width);
    if (height) gdip::GdipGetImageHeight(image, height);
    return loaded;
}

SkinImage::~SkinImage() { Dispose(); }

std::unique_ptr<SkinImage> SkinImage::Copy() const {
    auto copy = std::make_unique<SkinImage>();
    if (picture_.memory) {
        // Reloading from a copy of the bytes keeps the copy independent of this block.
        const void* bytes = GlobalLock(picture_.memory.get());
        copy->LoadFromBytes(ByteSpan(bytes, picture_.memorySize));
        GlobalUnlock(picture_.memory.get());
    } else if (picture_.image) {
        // No block means the image came from a file or through SetImage, so there are no bytes to
        // reload and GDI+ clones it instead.
        GpImage* clone = nullptr;
        if (gdip::GdipCloneImage(picture_.image.get(), &clone) == Gdiplus::Ok) copy->SetImage(clone);
    }
    // Set last and from the fields, because Dispose keeps them: a disposed 64 x 32 image gives an
    // empty copy that still reports 64 x 32.
    copy->width_ = width_;
    copy->height_ = height_;
    return copy;
}

void SkinImage::Dispose() {
    // The image goes first, since it may still read from the block through its stream.
    picture_.image.reset();
    picture_.memory.reset();
    picture_.memorySize = 0;
}

bool SkinImage::LoadFromBytes(ByteSpan bytes) {
    LoadedImage loaded = ImageFromBytes(bytes);
    if (!loaded.image) return false;
    SetImage(loaded.image.release());
    // Only after SetImage, whose Dispose call frees whatever block picture_ holds; moved in
    // earlier, the new block would be freed under the new image.
    picture_.memory = std::move(loaded.memory);
    picture_.memorySize = loaded.memorySize;
    return true;
}

bool SkinImage::LoadFromFile(const std::string& path) {
    const std::wstring widePath = AnsiToWide(path);
    GpImage* image = nullptr;
    if (gdip::GdipLoadImageFromFile(widePath.c_str(), &image) != Gdiplus::Ok || !image) {
        if (image) gdip::GdipDisposeImage(image);
        return false;
    }
    SetImage(image);
    return true;
}

void SkinImage::SetImage(GpImage* image) {
    if (image && image == picture_.image.get()) return;  // disposing it first would leave it dangling
    Dispose();
    picture_.image.reset(image);
    width_ = 0;
    height_ = 0;
    if (image) {
        gdip::GdipGetImageWidth(image, &width_);
        gdip::GdipGetImageHeight(image, &height_);
    }
}

GpImage* SkinImage::GetImage() const { return picture_.image.get(); }
UINT SkinImage::GetWidth() const { return width_; }
UINT SkinImage::GetHeight() const { return height_; }

}  // namespace skin
