// A window skinned by the real skin engine, set up the way the main program sets up its own, to
// look at and to try by hand: every caption button, the twelve channels with their .ico icons
// (each with a page of skinned buttons), the status text, a help box and a main menu that
// changes the theme and face colours. skin_demo [SECONDS]: closes itself after SECONDS.
#include <windows.h>

#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "platform/embedded.h"
#include "platform/handles.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"

LUMORA_EMBEDDED(demo_channel_1);
LUMORA_EMBEDDED(demo_channel_2);
LUMORA_EMBEDDED(demo_channel_3);
LUMORA_EMBEDDED(demo_channel_4);
LUMORA_EMBEDDED(demo_channel_5);
LUMORA_EMBEDDED(demo_channel_6);
LUMORA_EMBEDDED(demo_channel_7);
LUMORA_EMBEDDED(demo_channel_8);
LUMORA_EMBEDDED(demo_channel_9);
LUMORA_EMBEDDED(demo_channel_10);
LUMORA_EMBEDDED(demo_channel_11);
LUMORA_EMBEDDED(demo_channel_12);

namespace {

// A row's index ties everything about a channel together: its click procedure, its page and the
// label the page looks up later. The size is held by reference to the embedded object's own
// variable, not as a copy.
const struct {
    const char* label;
    const unsigned char* icon;
    const unsigned long& size;
} kChannels[] = {
    {"奇艺高清", demo_channel_1, demo_channel_1_size},    {"PPS", demo_channel_2, demo_channel_2_size},
    {"在线音乐", demo_channel_3, demo_channel_3_size},    {"高清电影", demo_channel_4, demo_channel_4_size},
    {"PPTV", demo_channel_5, demo_channel_5_size},        {"体育直播", demo_channel_6, demo_channel_6_size},
    {"UUSEE", demo_channel_7, demo_channel_7_size},       {"沸点直播", demo_channel_8, demo_channel_8_size},
    {"天翼网视", demo_channel_9, demo_channel_9_size},    {"在线电视", demo_channel_10, demo_channel_10_size},
    {"Lumora首页", demo_channel_11, demo_channel_11_size}, {"首页目录", demo_channel_12, demo_channel_12_size},
};
// Must match a label in kChannels exactly, as SkinFrame selects the starting item by this text;
// here it is the last row's.
constexpr char kStartChannel[] = "首页目录";

constexpr char kFrameClass[] = "LumoraSkinDemo";
constexpr char kPageClass[] = "LumoraSkinDemoPage";
constexpr UINT_PTR kCloseTimer = 1;
// Values start at 1 because TrackPopupMenu returns 0 when the menu is dismissed without a choice.
enum PageButton : int { kPlay = 101, kKeep, kUnavailable };
enum MenuCommand : UINT { kTealTheme = 1, kPlumTheme, kPinkFace, kSystemFace, kQuit };

// Set by SkinFrame while the window is still being created. The click handlers take no arguments,
// so this is how they find the frame.
HWND g_frame = nullptr;

void ShowStatus(const std::string& text) { skin::SkinObject()->SetStatusText(g_frame, text); }

// The engine calls procedures without arguments: one per channel.
template <size_t N>
void OnChannelClick() {
    // N is fixed at compile time, so each instance names its own row: OnChannelClick<3> reports
    // 高清电影.
    ShowStatus(std::string("正在观看：") + kChannels[N].label);
}

// Expands the indices into one function pointer each: 0, 1, 2 would give OnChannelClick<0>, <1>
// and <2>, in that order.
template <size_t... N>
constexpr std::array<skin::Procedure, sizeof...(N)> ChannelClicks(std::index_sequence<N...>) {
    return {&OnChannelClick<N>...};
}
// The count comes from the table, so a row added to kChannels gets its procedure without a change
// here.
constexpr auto kChannelClicks = ChannelClicks(std::make_index_sequence<std::size(kChannels)>());

void ShowHelp() {
    MessageBoxA(g_frame,
                "皮肤引擎演示。\n\n点击频道切换页面，拖动边框改变大小，"
                "主菜单按钮可换主题色和面板颜色。",
                "帮助", MB_OK | MB_ICONINFORMATION);
}

// Builds the menu afresh for each click and acts on the choice before returning; the owner then
// destroys the menu.
void ShowMainMenu() {
    const platform::UniqueMenu menu(CreatePopupMenu());
    AppendMenuA(menu.get(), MF_STRING, kTealTheme, "主题色：湖蓝");
    AppendMenuA(menu.get(), MF_STRING, kPlumTheme, "主题色：紫红");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu.get(), MF_STRING, kPinkFace, "面板：粉色");
    AppendMenuA(menu.get(), MF_STRING, kSystemFace, "面板：系统颜色");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu.get(), MF_STRING, kQuit, "退出");
    POINT at{};
    GetCursorPos(&at);
    skin::SkinEngine& skinObject = *skin::SkinObject();
    // TPM_RETURNCMD makes the chosen command the return value, and TPM_NONOTIFY keeps menu
    // messages from the frame. A dismissed menu gives 0, which matches no case.
    switch (TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, g_frame, nullptr)) {
        // A COLORREF holds blue, green, red from the high byte down, so this equals RGB(14, 179,
        // 210).
        case kTealTheme: skinObject.SetThemeColor(0xD2B30E); break;
        case kPlumTheme: skinObject.SetThemeColor(RGB(150, 50, 110)); break;
        case kPinkFace: skinObject.SetFaceColor(RGB(250, 228, 232)); break;
        case kSystemFace: skinObject.SetFaceColor(skin::kSystemFaceColor); break;
        // Posted rather than sent, so the frame closes from the message loop after this handler
        // has returned and its menu is gone.
        case kQuit: PostMessageA(g_frame, WM_CLOSE, 0, 0); break;
    }
}

LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {  // the label on whatever face colour the page has
        // Transparent text and a null brush leave the page's background showing behind the label.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // The index MakePage stored in the window, which leads back to the channel's row.
        const char* label = kChannels[GetWindowLongPtrA(page, GWLP_USERDATA)].label;
        // Two outcomes suffice: kPlay, or else kKeep, since the third button is disabled and sends
        // no clicks.
        ShowStatus(std::string(LOWORD(wParam) == kPlay ? "播放：" : "已收藏：") + label);
        return 0;
    }
    return DefWindowProcA(page, message, wParam, lParam);
}

// Creates a child control from edges in the page's client coordinates: {24, 56, 124, 86} makes it
// 100 wide and 30 high. For a child window the menu argument carries the id, which comes back in
// the low word of WM_COMMAND's wParam.
HWND PageControl(HWND page, const char* className, const char* text, DWORD style, int id, RECT at) {
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                   at.right - at.left, at.bottom - at.top, page,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                   nullptr);
    // Without this the control would draw in the old system font.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

// A captioned pop-up, as a form would be: the engine makes it a page inside the frame.
HWND MakePage(size_t channel) {
    HWND page = CreateWindowExA(0, kPageClass, kChannels[channel].label, WS_POPUP | WS_CAPTION, 0, 0, 400, 300,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!page) return nullptr;
    // Stored before the buttons exist, so PageProc finds the right index at any click.
    SetWindowLongPtrA(page, GWLP_USERDATA, static_cast<LONG_PTR>(channel));
    PageControl(page, "Static", (std::string("频道：") + kChannels[channel].label).c_str(), 0, 0, {24, 20, 324, 44});
    PageControl(page, "Button", "播放", BS_DEFPUSHBUTTON, kPlay, {24, 56, 124, 86});
    PageControl(page, "Button", "收藏", BS_PUSHBUTTON, kKeep, {136, 56, 236, 86});
    EnableWindow(PageControl(page, "Button", "暂不可用", BS_PUSHBUTTON, kUnavailable, {248, 56, 348, 86}), FALSE);
    return page;
}

// As the main program skins its window, from the window's creation.
void SkinFrame(HWND frame) {
    // First, because CreateWindowExA has not yet returned the handle to main, while the handlers
    // set below and the pages' clicks rely on g_frame.
    g_frame = frame;
    skin::SkinEngine& skinObject = *skin::SkinObject();
    skin::AttachSettings settings;
    settings.minimizeButton = true;
    settings.maximizeButton = true;
    settings.helpButton = true;
    settings.mainMenuButton = true;
    settings.resizable = true;
    skinObject.AttachWindow(frame, settings);
    skinObject.EnableChildSkinning();
    skinObject.SetMainMenuClickHandler(frame, &ShowMainMenu);
    skinObject.SetHelpClickHandler(frame, &ShowHelp);
    skinObject.SetStatusText(frame, "Lumora影视：为你提供方便");
    // The same i picks label, icon, page and click procedure, so the four cannot drift apart.
    for (size_t i = 0; i < std::size(kChannels); ++i)
        skinObject.AddToolbarItem(frame, kChannels[i].label, skin::ByteSpan(kChannels[i].icon, kChannels[i].size),
                                  MakePage(i), kChannelClicks[i]);
    // After the loop, so that the item it names has been added.
    skinObject.SelectToolbarItem(frame, kStartChannel);
}

LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // WM_CREATE arrives inside CreateWindowExA, so the frame is already skinned when main
            // first shows it.
            SkinFrame(frame);
            return 0;
        case WM_TIMER:
            if (wParam != kCloseTimer) break;
            DestroyWindow(frame);
            return 0;
        case WM_DESTROY:
            // Reached whether the window was closed by hand or by the timer; it ends the loop in
            // main.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

void RegisterClasses() {
    WNDCLASSA frame{};
    // Without this style the window gets no double-click messages.
    frame.style = CS_DBLCLKS;
    frame.lpfnWndProc = FrameProc;
    frame.hInstance = GetModuleHandleA(nullptr);
    frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frame.lpszClassName = kFrameClass;
    RegisterClassA(&frame);
    // Starts as a copy to share the instance and cursor; style, procedure and name are then
    // replaced.
    WNDCLASSA page = frame;
    page.style = 0;
    page.lpfnWndProc = PageProc;
    page.lpszClassName = kPageClass;
    RegisterClassA(&page);
}

}  // namespace

int main(int argc, char** argv) {
    // Both phases run before the window is created, because its WM_CREATE already uses the skin
    // object.
    skin::StartSkinEngine(skin::StartPhase::Objects);
    skin::StartSkinEngine(skin::StartPhase::Resources);
    RegisterClasses();
    HWND frame = CreateWindowExA(0, kFrameClass, "Lumora影视", WS_OVERLAPPEDWINDOW, 20, 20, 800, 600, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!frame) {
        skin::StopSkinEngine();
        return 1;
    }
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    // The argument is in seconds and the timer in milliseconds: 5 gives 5000.
    if (argc > 1) SetTimer(frame, kCloseTimer, static_cast<UINT>(std::atoi(argv[1])) * 1000, nullptr);
    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error, and the comparison ends the loop for
    // both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    skin::StopSkinEngine();
    return 0;
}
