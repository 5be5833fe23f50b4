// RAII owners for Win32 and GDI+ handles: every handle has exactly one owner that frees it.
#pragma once
#include <windows.h>
#include <utility>

namespace platform {

// Wraps a raw handle in a move-only object whose destructor closes it; a traits type supplies the
// empty value, the validity test and the closing call. Moving goes through release, which leaves
// the source empty, so two owners do not close one handle. SelectGuard covers the separate case of
// a DC selection that has to be undone.
template <typename T, typename Traits>
class Owned {
public:
    Owned() = default;
    explicit Owned(T value) : value_(value) {}
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : value_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    T get() const { return value_; }
    explicit operator bool() const { return Traits::valid(value_); }
    T release() { return std::exchange(value_, Traits::invalid()); }
    // The old handle is closed before the new one is stored, so the argument must not be the
    // handle already held.
    void reset(T value = Traits::invalid()) {
        if (Traits::valid(value_)) Traits::close(value_);
        value_ = value;
    }

private:
    T value_ = Traits::invalid();
};

template <typename T, BOOL(WINAPI* Close)(T)>
struct NullTraits {
    static T invalid() { return nullptr; }
    static bool valid(T v) { return v != nullptr; }
    static void close(T v) { Close(v); }
};

// CreateFile reports failure as INVALID_HANDLE_VALUE and CreateEvent as null, so both count as
// empty and neither reaches CloseHandle.
struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    static bool valid(HANDLE v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
    static void close(HANDLE v) { CloseHandle(v); }
};

// DeleteObject takes the general HGDIOBJ, not T, so it does not fit the Close parameter of
// NullTraits.
template <typename T>
struct GdiObjectTraits {
    static T invalid() { return nullptr; }
    static bool valid(T v) { return v != nullptr; }
    static void close(T v) { DeleteObject(v); }
};

using UniqueHandle = Owned<HANDLE, KernelHandleTraits>;
using UniqueDC = Owned<HDC, NullTraits<HDC, DeleteDC>>;
using UniqueBitmap = Owned<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueBrush = Owned<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniqueFont = Owned<HFONT, GdiObjectTraits<HFONT>>;
using UniquePen = Owned<HPEN, GdiObjectTraits<HPEN>>;
using UniqueRegion = Owned<HRGN, GdiObjectTraits<HRGN>>;
using UniqueIcon = Owned<HICON, NullTraits<HICON, DestroyIcon>>;
using UniqueMenu = Owned<HMENU, NullTraits<HMENU, DestroyMenu>>;

// Selects an object into a DC for the lifetime of the guard.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    // Declare the guard after the owners of the DC and the object: it is then destroyed first, and
    // the object is deselected before DeleteObject.
    ~SelectGuard() { SelectObject(dc_, old_); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace platform
