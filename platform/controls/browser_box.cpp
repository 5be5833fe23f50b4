#include "platform/controls/browser_box.h"

#include <exdisp.h>
#include <oleauto.h>
#include <oleidl.h>

#include "platform/text.h"

namespace platform {
namespace {

// The control is hosted by the system's ATL container window; its entry points are taken from
// atl.dll at run time, since no import library for it comes with the compiler. Only the system
// folder's: a file of that name planted beside the program would otherwise be loaded first.
struct AtlHost {
    using InitFn = BOOL(WINAPI*)();
    using GetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    HMODULE module = LoadLibraryExW(L"atl.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    GetControlFn getControl = nullptr;
    bool ready = false;
    AtlHost() {
        if (!module) return;
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(module, "AtlAxWinInit")));
        getControl = reinterpret_cast<GetControlFn>(reinterpret_cast<void*>(GetProcAddress(module, "AtlAxGetControl")));
        ready = init && getControl && init();
    }
};

AtlHost& Host() {
    static AtlHost host;  // loaded once, kept until the process ends
    return host;
}

HWND CreateHostWindow(HWND parent, int x, int y, int w, int h) {
    const char* windowClass = Host().ready ? "AtlAxWin" : "STATIC";
    return CreateWindowExA(0, windowClass, Host().ready ? "Shell.Explorer.2" : "",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y, w, h, parent,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

BrowserBox::BrowserBox(HWND parent, const char* name, int x, int y, int w, int h)
    : Control(name, CreateHostWindow(parent, x, y, w, h)) {
    IUnknown* control = nullptr;
    if (hwnd_ && Host().ready && SUCCEEDED(Host().getControl(hwnd_, &control)) && control) {
        const ComRef<IUnknown> owned(control);
        browser_ = QueryComInterface<IWebBrowser2>(control, IID_IWebBrowser2);
    }
    if (browser_) browser_->put_Silent(VARIANT_TRUE);  // script errors must not pop up boxes
}

BrowserBox::~BrowserBox() = default;

void BrowserBox::SetAddress(const std::string& address) {
    address_ = address;
    if (!browser_) return;
    BSTR url = SysAllocString(WideFromAnsi(address).c_str());
    VARIANT empty;
    VariantInit(&empty);
    browser_->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
}

bool BrowserBox::TakeKey(MSG& msg) {
    if (!Holds(msg.hwnd)) return false;
    const auto active = QueryComInterface<IOleInPlaceActiveObject>(browser_.get(), IID_IOleInPlaceActiveObject);
    return active && active->TranslateAccelerator(&msg) == S_OK;
}

bool BrowserBox::TakeFocus() {
    const auto object = QueryComInterface<IOleObject>(browser_.get(), IID_IOleObject);
    if (!object) return false;
    IOleClientSite* site = nullptr;
    object->GetClientSite(&site);
    const ComRef<IOleClientSite> ownedSite(site);
    RECT place{};
    GetClientRect(hwnd_, &place);
    object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site, 0, hwnd_, &place);
    // With no page to put it on, the control may leave the focus where it was: the box's window
    // takes it then, and keys still come to the control.
    if (!Holds(GetFocus())) SetFocus(hwnd_);
    return true;
}

}  // namespace platform
