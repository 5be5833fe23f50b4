// Forms: a top-level window and its controls made from a plain table, with the events that the
// programs' handlers are bound to, and the application's message loop and end routine.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/menu.h"
#include "platform/dpi_scale.h"
#include "platform/controls/tray_icon.h"

namespace platform {

class Control;
class Form;

enum class ControlKind { Label, ProgressBar, PictureBox, BrowserBox };

// Texts are code page 936, as the programs write them; they reach Windows in UTF-16.
struct ControlDescription {
    ControlKind kind;
    const char* name;
    int x, y, width, height;  // in the window's client area, design pixels
    const char* text;
    const unsigned char* image = nullptr;  // picture boxes: the image file's bytes
    unsigned long imageSize = 0;
};

struct FormDescription {
    const char* caption;
    int x, y, width, height;  // the window on the screen; the size in design pixels
    const ControlDescription* controls;
    size_t controlCount;
    const MenuItem* menu;  // may be null
    size_t menuCount;
    // Events; any may be null.
    void (*onCreated)();
    void (*onSizeChanged)();
    void (*onTrayEvent)(int kind);  // TrayIcon::kLeftUp, kLeftDoubleClick, kRightUp
    bool (*onCloseQuery)();         // false keeps the window open
    // The program's global for this form: set before the first event, cleared when the window
    // has been destroyed.
    Form** instance;
    // A keyboard message for one of the window's windows, before its controls are offered it;
    // true when the program has acted on it. May be null.
    bool (*onKey)(const MSG& msg) = nullptr;
};

// The window class of every form: how another program tells a form's window from a message box.
extern const wchar_t kFormClass[];
// The program's icon resource, which the form class shows in the taskbar and Alt+Tab.
inline constexpr int kProgramIconId = 128;

class Form {
public:
    // Creates the window and its controls, runs onCreated, then shows the window (unless the
    // handler destroyed it). The form lives until its window is destroyed.
    static Form* Load(const FormDescription& description);

    HWND hwnd() const { return hwnd_; }
    Control* Find(const std::string& name) const;
    template <typename T> T* Get(const std::string& name) const { return dynamic_cast<T*>(Find(name)); }

    WindowMenu& menu() { return menu_; }
    TrayIcon& trayIcon() { return tray_; }

    void SetVisible(bool visible);
    // Shows the window, restored when it is minimised, and brings it to the front.
    void ShowInFront();
    bool IsVisible() const;
    void SetAlwaysOnTop(bool onTop);
    SIZE ClientSize() const;
    // The scale the window is shown at (its monitor's), by which its size and its controls'
    // places and fonts were made.
    DpiScale scale() const { return scale_; }
    void Destroy();  // without asking onCloseQuery
    // A keyboard message for one of the window's windows, offered to the onKey event and then to
    // its controls before the message loop translates it; true when one of them has handled it.
    bool TakeKey(MSG& msg);
    // Runs work on the window's thread, from any thread; dropped if the window goes first.
    void Post(std::function<void()> work);

private:
    explicit Form(const FormDescription& description);
    ~Form();
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT, WPARAM, LPARAM);
    bool PassFocusToControl();
    // The controls' places and fonts at `scale`.
    void PlaceControls();
    // WM_DPICHANGED: the system's suggested rectangle, the controls at the new scale.
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);

    const FormDescription& description_;
    HWND hwnd_ = nullptr;
    DpiScale scale_;
    std::vector<std::unique_ptr<Control>> controls_;
    WindowMenu menu_;
    TrayIcon tray_;
};

// Initialises COM, common controls and GDI+ for the runtime; call once first.
void InitializeRuntime();
void RegisterEndRoutine(void (*routine)());
// Runs the message loop until the last form's window is destroyed, then the end routine. Each
// keyboard message is offered to the controls of its form first (Form::TakeKey).
int RunMessageLoop();
// Dispatches what is waiting in this thread's queue, as the message loop does, and returns.
void ProcessPendingMessages();

}  // namespace platform
