// A web-browser box: the system WebBrowser control, navigated by setting its address.
#pragma once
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
    bool HasBrowser() const { return browser_ != nullptr; }

private:
    IWebBrowser2* browser_ = nullptr;
    std::string address_;
};

}  // namespace platform
