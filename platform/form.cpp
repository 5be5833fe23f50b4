#include "platform/form.h"

#include <algorithm>

#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>


#include "platform/controls/browser_box.h"
#include "platform/controls/label.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/progress_bar.h"
#include "platform/text.h"

namespace platform {

const wchar_t kFormClass[] = L"LumoraForm";

namespace {

constexpr UINT kRunPostedWork = WM_APP + 0x52;  // lParam: a heap-allocated std::function

// Forms whose windows exist; the loop ends when the last one goes.
std::vector<Form*> g_liveForms;

void (*g_endRoutine)() = nullptr;
ULONG_PTR g_gdiplusToken = 0;

// The control's place in the client area at `scale`: its corner and its size each scaled, so
// that controls of one size stay of one size.
RECT ControlPlace(const ControlDescription& c, DpiScale scale) {
    const int x = scale(c.x), y = scale(c.y);
    return RECT{x, y, x + scale(c.width), y + scale(c.height)};
}

std::unique_ptr<Control> MakeControl(HWND parent, const ControlDescription& c, const RECT& r) {
    const int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    switch (c.kind) {
    case ControlKind::Label: return std::make_unique<Label>(parent, c.name, x, y, w, h, c.text);
    case ControlKind::ProgressBar: return std::make_unique<ProgressBar>(parent, c.name, x, y, w, h);
    case ControlKind::PictureBox: {
        auto box = std::make_unique<PictureBox>(parent, c.name, x, y, w, h);
        if (c.image) box->SetImage(c.image, c.imageSize);
        return box;
    }
    case ControlKind::BrowserBox: return std::make_unique<BrowserBox>(parent, c.name, x, y, w, h);
    }
    return nullptr;
}

std::unique_ptr<Control> CreateControl(HWND parent, const ControlDescription& c, DpiScale scale) {
    std::unique_ptr<Control> control = MakeControl(parent, c, ControlPlace(c, scale));
    if (control && !scale.IsDesign()) control->Rescale(scale);
    return control;
}

// Icon 128 of the program at one of the system's icon sizes, for the taskbar and Alt+Tab; the
// system's generic icon for a module that carries none. Shared: the system keeps it.
HICON ProgramIcon(int metricX, int metricY) {
    if (HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIconId), IMAGE_ICON,
                                 GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED))
        return static_cast<HICON>(icon);
    return LoadIcon(nullptr, IDI_APPLICATION);
}

void RegisterFormClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kFormClass, &wc)) return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window once its Form is attached
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
}

// A keyboard message goes first to the controls of the form it is for: the browser box takes
// the keys of its page there, before they become characters or reach a window procedure.
bool TakenByControl(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd) return false;
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    for (Form* form : g_liveForms)
        if (form->hwnd() == root) return form->TakeKey(msg);
    return false;
}

void DispatchLoopMessage(MSG& msg) {
    if (TakenByControl(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

Form::Form(const FormDescription& description) : description_(description) {}

Form::~Form() = default;

Form* Form::Load(const FormDescription& description) {
    RegisterFormClass();
    HWND hwnd = CreateWindowExW(0, kFormClass, WideFromAnsi(description.caption).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, description.x, description.y, description.width,
                                description.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return nullptr;
    Form* form = new Form(description);  // deleted at WM_NCDESTROY of its window
    form->hwnd_ = hwnd;
    // Made at the design size, then given the size for the monitor it has come up on.
    form->scale_ = WindowScale(hwnd);
    if (!form->scale_.IsDesign())
        SetWindowPos(hwnd, nullptr, 0, 0, form->scale_(description.width), form->scale_(description.height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_liveForms.push_back(form);
    if (description.instance) *description.instance = form;
    // Events start only once the controls exist: creating the window already sends WM_SIZE.
    for (size_t i = 0; i < description.controlCount; ++i)
        if (auto control = CreateControl(hwnd, description.controls[i], form->scale_))
            form->controls_.push_back(std::move(control));
    form->tray_.Attach(hwnd);
    if (description.menu) form->menu_.Build(hwnd, description.menu, description.menuCount);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::WindowProc));

    if (description.onSizeChanged) description.onSizeChanged();  // the first size the window has
    if (description.onCreated) description.onCreated();
    if (!IsWindow(hwnd)) return nullptr;  // the handler closed it
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return form;
}

Control* Form::Find(const std::string& name) const {
    for (const auto& control : controls_)
        if (control->name() == name) return control.get();
    return nullptr;
}

void Form::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }

void Form::ShowInFront() {
    // SW_SHOW would leave a minimised window minimised while calling it visible.
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd_);
}

bool Form::IsVisible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Form::SetAlwaysOnTop(bool onTop) {
    SetWindowPos(hwnd_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

SIZE Form::ClientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void Form::Destroy() { DestroyWindow(hwnd_); }

// The window keeps no focus of its own while a control takes it, so that the keys go to the page
// of its browser box. A minimised window's controls cannot have it; it comes back on restoring.
bool Form::PassFocusToControl() {
    if (IsIconic(hwnd_)) return false;
    for (const auto& control : controls_)
        if (control->TakeFocus()) return true;
    return false;
}

void Form::PlaceControls() {
    // The table and the list run in step but for a control that could not be made.
    for (const auto& control : controls_)
        for (size_t i = 0; i < description_.controlCount; ++i) {
            const ControlDescription& c = description_.controls[i];
            if (control->name() != c.name) continue;
            const RECT place = ControlPlace(c, scale_);
            control->Move(place.left, place.top, place.right - place.left, place.bottom - place.top);
            control->Rescale(scale_);
        }
}

void Form::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    scale_ = DpiScale(LOWORD(wParam));
    PlaceControls();
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also when the rectangle kept the size: the program's own places follow the scale.
    if (description_.onSizeChanged) description_.onSizeChanged();
}

bool Form::TakeKey(MSG& msg) {
    if (description_.onKey && description_.onKey(msg)) return true;
    for (const auto& control : controls_)
        if (control->TakeKey(msg)) return true;
    return false;
}

void Form::Post(std::function<void()> work) {
    auto* job = new std::function<void()>(std::move(work));
    if (!PostMessageW(hwnd_, kRunPostedWork, 0, reinterpret_cast<LPARAM>(job))) delete job;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return form->Handle(msg, wParam, lParam);
}

LRESULT Form::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == TrayIcon::TaskbarCreatedMessage()) {
        tray_.Reinstate();  // a no-op unless the icon was shown
        return 0;
    }
    switch (msg) {
    case WM_SIZE:
        if (description_.onSizeChanged) description_.onSizeChanged();
        break;
    case WM_DPICHANGED:
        OnDpiChanged(wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        // Activated or restored: the default would put the focus on the window itself.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && PassFocusToControl()) return 0;
        break;
    case WM_SETFOCUS:
        if (PassFocusToControl()) return 0;
        break;
    case WM_CLOSE:
        if (description_.onCloseQuery && !description_.onCloseQuery()) return 0;
        DestroyWindow(hwnd_);
        return 0;
    case WM_ENDSESSION:
        // The session ends, or an installer asks us to make way for it (ENDSESSION_CLOSEAPP):
        // closed without the close question, which nobody may be there to answer.
        if (wParam) DestroyWindow(hwnd_);
        return 0;
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0 && menu_.RunCommand(LOWORD(wParam))) return 0;
        break;
    case TrayIcon::kCallbackMessage:
        if (int kind = TrayIcon::KindOf(lParam); kind && description_.onTrayEvent) description_.onTrayEvent(kind);
        return 0;
    case kRunPostedWork: {
        std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(lParam));
        (*job)();
        return 0;
    }
    case WM_DESTROY:
        tray_.Remove();
        menu_.DetachFromWindow();
        break;
    case WM_NCDESTROY: {
        HWND hwnd = hwnd_;
        // Work posted but not yet run dies with the window.
        MSG pending;
        while (PeekMessageW(&pending, hwnd, kRunPostedWork, kRunPostedWork, PM_REMOVE))
            delete reinterpret_cast<std::function<void()>*>(pending.lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (description_.instance && *description_.instance == this) *description_.instance = nullptr;
        g_liveForms.erase(std::find(g_liveForms.begin(), g_liveForms.end(), this));
        delete this;
        if (g_liveForms.empty()) PostQuitMessage(0);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void InitializeRuntime() {
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);
}

void RegisterEndRoutine(void (*routine)()) { g_endRoutine = routine; }

int RunMessageLoop() {
    MSG msg;
    int exitCode = 0;
    if (!g_liveForms.empty()) {
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchLoopMessage(msg);
        exitCode = static_cast<int>(msg.wParam);
    }
    if (g_endRoutine) g_endRoutine();
    if (g_gdiplusToken) Gdiplus::GdiplusShutdown(g_gdiplusToken);
    OleUninitialize();
    return exitCode;
}

void ProcessPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {  // leave it for the message loop
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        DispatchLoopMessage(msg);
    }
}

}  // namespace platform
