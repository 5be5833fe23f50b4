/*
 * Swaps the method table of the browser control's active object for a copy with one replaced
 * entry, and subclasses the box's window. Both callbacks find their state through g_watch, so one
 * watch exists at a time. Messages are appended under a lock, and the accessors return copies.
 * Undo restores the table, either on WM_DESTROY or in the destructor, whichever comes first.
 */
#include "tests/unit/browser_key_watch.h"

#include <commctrl.h>
#include <oleidl.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

namespace testsupport {
namespace {

using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
using TranslateFn = HRESULT(STDMETHODCALLTYPE*)(IOleInPlaceActiveObject*, MSG*);

// IUnknown (3), IOleWindow (2), then TranslateAccelerator and four more.
constexpr size_t kActiveObjectMethods = 10, kTranslateAcceleratorSlot = 5;
constexpr UINT_PTR kSubclassId = 0x4b455953;

}  // namespace

struct KeyWatchState {
    HWND box = nullptr;
    IOleInPlaceActiveObject* active = nullptr;  // one reference, until undone
    void** ownTable = nullptr;
    std::array<void*, kActiveObjectMethods> table{};
    mutable std::mutex lock;
    std::set<WPARAM> takenKeyDowns;
    std::vector<KeyMessage> offered, arrived;
};

namespace {

KeyWatchState* g_watch = nullptr;  // one at a time

KeyMessage Seen(const MSG& msg) {
    // A negative GetKeyState means the key is down as of the message being handled, not at this
    // instant.
    return KeyMessage{msg.message, msg.wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0};
}

HRESULT STDMETHODCALLTYPE WatchedTranslateAccelerator(IOleInPlaceActiveObject* self, MSG* msg) {
    // Fetched from the saved table, since a call through `self` would land here again. It runs
    // before the lock is taken, so if it re-enters either callback, the non-recursive mutex is
    // free.
    const auto own = reinterpret_cast<TranslateFn>(g_watch->ownTable[kTranslateAcceleratorSlot]);
    const HRESULT answer = own(self, msg);
    std::lock_guard<std::mutex> hold(g_watch->lock);
    g_watch->offered.push_back(Seen(*msg));
    const bool taken = msg->message == WM_KEYDOWN && g_watch->takenKeyDowns.count(msg->wParam);
    return taken ? S_OK : answer;
}

void Undo() {
    // A second call does nothing, so the reference is released once.
    if (!g_watch->active) return;
    *reinterpret_cast<void***>(g_watch->active) = g_watch->ownTable;
    g_watch->active->Release();
    g_watch->active = nullptr;
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        std::lock_guard<std::mutex> hold(g_watch->lock);
        g_watch->arrived.push_back(Seen(MSG{window, message, wParam, lParam, 0, {}}));
    }
    if (message == WM_DESTROY) {
        Undo();
        RemoveWindowSubclass(window, BoxProc, kSubclassId);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The caller owns the returned reference. Null when atl.dll is not loaded, the box hosts no
// control, or the control lacks the interface.
IOleInPlaceActiveObject* ActiveObjectOf(HWND box) {
    const HMODULE atl = GetModuleHandleW(L"atl.dll");  // the box's container loaded it
    const auto getControl =
        atl ? reinterpret_cast<AtlAxGetControlFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")))
            : nullptr;
    IUnknown* control = nullptr;
    if (!getControl || FAILED(getControl(box, &control)) || !control) return nullptr;
    IOleInPlaceActiveObject* active = nullptr;
    control->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active));
    control->Release();
    return active;
}

}  // namespace

BrowserKeyWatch::BrowserKeyWatch(HWND box) {
    // A second watch stays without state and not installed, and its destructor leaves the first
    // one alone.
    if (g_watch) return;
    IOleInPlaceActiveObject* active = ActiveObjectOf(box);
    if (!active) return;
    watch_ = std::make_unique<KeyWatchState>();
    g_watch = watch_.get();
    watch_->box = box;
    watch_->active = active;
    // This object alone gets a copy of its method table, with our entry in the one slot.
    watch_->ownTable = *reinterpret_cast<void***>(active);
    // The copy must be filled before the object points to it. It lives in watch_, so the object's
    // own table has to be back before watch_ is freed.
    std::copy(watch_->ownTable, watch_->ownTable + kActiveObjectMethods, watch_->table.begin());
    watch_->table[kTranslateAcceleratorSlot] = reinterpret_cast<void*>(&WatchedTranslateAccelerator);
    *reinterpret_cast<void***>(active) = watch_->table.data();
    installed_ = SetWindowSubclass(box, BoxProc, kSubclassId, 0) != FALSE;
}

BrowserKeyWatch::~BrowserKeyWatch() {
    if (!watch_) return;
    if (IsWindow(watch_->box)) RemoveWindowSubclass(watch_->box, BoxProc, kSubclassId);
    Undo();
    // Cleared last, because Undo works through it.
    g_watch = nullptr;
}

void BrowserKeyWatch::TakeKeyDown(WORD key) {
    if (!watch_) return;
    std::lock_guard<std::mutex> hold(watch_->lock);
    watch_->takenKeyDowns.insert(key);
}

std::vector<KeyMessage> BrowserKeyWatch::Offered() const {
    if (!watch_) return {};
    std::lock_guard<std::mutex> hold(watch_->lock);
    return watch_->offered;
}

std::vector<KeyMessage> BrowserKeyWatch::Arrived() const {
    if (!watch_) return {};
    std::lock_guard<std::mutex> hold(watch_->lock);
    return watch_->arrived;
}

}  // namespace testsupport
