// A window's notification-area icon, reporting pointer actions as kinds 1, 2 and 3.
#pragma once
#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace platform {

class TrayIcon {
public:
    static constexpr UINT kCallbackMessage = WM_APP + 0x51;
    enum Kind { kLeftUp = 1, kLeftDoubleClick = 2, kRightUp = 3 };

    void Attach(HWND owner) { owner_ = owner; }
    // Shows the icon, or replaces its picture and tip in place when it is already shown.
    bool Set(const unsigned char* icoBytes, size_t size, const std::string& tip);
    void Remove();
    // Adds the shown icon again, picture and tip as they were: a restarted shell has lost it.
    bool Reinstate();
    // The message a restarted shell broadcasts to every top-level window.
    static UINT TaskbarCreatedMessage();
    bool IsShown() const { return shown_; }
    HICON Picture() const { return icon_.get(); }
    // The kind for a callback message's lParam, or 0 for actions that have none.
    static int KindOf(LPARAM lParam);

private:
    HWND owner_ = nullptr;
    bool shown_ = false;
    UniqueIcon icon_;
    std::string tip_;
};

// Image 0 of an .ico file as an icon at its own size; null when the bytes hold none.
HICON IconFromIcoFile(const unsigned char* bytes, size_t size);

}  // namespace platform
