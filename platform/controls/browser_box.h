// A web-browser box: the system WebBrowser control, navigated by setting its address. Like every
// host of the control it hands the control the keys meant for its page and gives it the focus.
#pragma once
#include "platform/com_ref.h"
#include "platform/controls/control.h"

struct IWebBrowser2;

namespace platform {

class BrowserBox : public Control {
public:
    BrowserBox(HWND parent, const char* name, int x, int y, int w, int h);
    ~BrowserBox() override;
    // Navigates to the address; the property reads back what was set.
    void SetAddress(const std::string& address);
    const std::string& Address() const { return address_; }
    bool HasBrowser() const { return static_cast<bool>(browser_); }

    // To the control's in-place active object (TranslateAccelerator), which handles Tab,
    // Delete, Enter and the clipboard keys of the page; what it leaves goes on as usual.
    bool TakeKey(MSG& msg) override;
    // The control is made UI-active, which puts the focus on its page; false without a control.
    bool TakeFocus() override;

private:
    ComRef<IWebBrowser2> browser_;
    std::string address_;
};

}  // namespace platform
