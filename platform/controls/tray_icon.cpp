/*
 * Shows one icon for an owner window in the shell's notification area and sorts the pointer
 * messages it sends back into kinds. The owner has to be attached before the icon is set, because
 * the shell knows the icon by that window together with id 1. Picture and tip are kept after a
 * successful Set, so that Reinstate can add the same icon again once a restarted shell has
 * announced itself.
 */
#include "platform/controls/tray_icon.h"

#include <shellapi.h>

#include <cwchar>

#include "platform/text.h"

namespace platform {

HICON IconFromIcoFile(const unsigned char* bytes, size_t size) {
    // The 6-byte header and the first 16-byte directory entry have to be there before any field is
    // read.
    if (!bytes || size < 6 + 16) return nullptr;
    auto u16 = [&](size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at)) | static_cast<size_t>(u16(at + 2)) << 16; };
    if (u16(0) != 0 || u16(2) != 1 || u16(4) < 1) return nullptr;
    size_t length = u32(6 + 8), offset = u32(6 + 12);
    // Testing offset first keeps size - offset from wrapping: with size 100 and offset 90, a
    // length of 20 is refused because 10 bytes are left.
    if (offset > size || length > size - offset || length < 40) return nullptr;
    // A side is stored in one byte, so 256 is written as 0.
    int width = bytes[6] ? bytes[6] : 256, height = bytes[7] ? bytes[7] : 256;
    // CreateIconFromResourceEx may write to its input on some systems: give it a copy.
    std::string image(reinterpret_cast<const char*>(bytes) + offset, length);
    return CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), static_cast<DWORD>(length), TRUE,
                                    0x00030000, width, height, LR_DEFAULTCOLOR);
}

namespace {

bool Notify(DWORD action, HWND owner, HICON picture, const std::string& tip) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    data.uCallbackMessage = TrayIcon::kCallbackMessage;
    data.hIcon = picture;
    const std::wstring wideTip = WideFromAnsi(tip);
    // The structure starts zeroed and the copy stops one short of the array, so an overlong tip is
    // cut and still ends in a null.
    wcsncpy(data.szTip, wideTip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
    return Shell_NotifyIconW(action, &data) != FALSE;
}

}  // namespace

bool TrayIcon::Set(const unsigned char* icoBytes, size_t size, const std::string& tip) {
    UniqueIcon picture(IconFromIcoFile(icoBytes, size));
    // On failure the members stay as they were, and the new picture is released on return.
    if (!Notify(shown_ ? NIM_MODIFY : NIM_ADD, owner_, picture.get(), tip)) return false;
    shown_ = true;
    icon_ = std::move(picture);  // the old picture is released only once the new one shows
    tip_ = tip;
    return true;
}

bool TrayIcon::Reinstate() {
    return shown_ && Notify(NIM_ADD, owner_, icon_.get(), tip_);
}

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

void TrayIcon::Remove() {
    if (!shown_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &data);
    shown_ = false;
    icon_.reset();
    tip_.clear();
}

int TrayIcon::KindOf(LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case WM_LBUTTONUP: return kLeftUp;
    case WM_LBUTTONDBLCLK: return kLeftDoubleClick;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: return kRightUp;
    default: return 0;
    }
}

}  // namespace platform
