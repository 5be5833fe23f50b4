// The main program's skinned window in this process, with its browser box, run by the program's
// own message loop and driven by real keys and a real pointer: the keys of the page go to the
// browser control's accelerator entry first, the control has the focus once the window is shown,
// activated or restored and after a channel click, the channel bar and the buttons are reached
// by keys alone, and the window's own keys still act.
// Its own program: the loop runs until the window has gone and then ends the runtime, as the
// program's does, so nothing can follow it in the process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "main/channels.h"
#include "main/main_window.h"
#include "platform/handles.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
#include "skin/frame/item_hit.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/real_input.h"
#include "tests/unit/browser_key_watch.h"
#include "tests/unit/skinned_main_window.h"

namespace {

using testsupport::BrowserKeyWatch;
using testsupport::Hand;
using testsupport::KeyMessage;
using testsupport::ModalLoopWatch;

constexpr int kMinimize = 4;                          // caption button position
constexpr int kOnlineTvChannel = 10, kStartChannel = 12;  // 在线电视, and 首页目录 (selected)

// A chord typed into the page, and what the control makes of it: the control takes (S_OK) the
// key-downs that its page acts on, as it does with Tab between a form's fields; the others go
// on to be translated and dispatched.
struct KeyCase {
    const char* name;
    std::vector<WORD> chord;  // the last one is the key, the others are held with it
    bool control, shift;
    bool takenByPage;
    WPARAM character;  // the character translating it makes, checked unless 0
};

const KeyCase kKeyCases[] = {
    {"Tab", {VK_TAB}, false, false, true, 0},
    {"Shift+Tab", {VK_SHIFT, VK_TAB}, false, true, true, 0},
    {"Delete", {VK_DELETE}, false, false, false, 0},
    {"Ctrl+V", {VK_CONTROL, 'V'}, true, false, false, 0x16},
};

// A place of the bar's ring: a channel row (1..12), or else a caption button.
struct BarPlace {
    int channelRow;
    skin::CaptionKind button;
};
constexpr BarPlace Channel(int row) { return BarPlace{row, skin::NoCaption}; }
constexpr BarPlace kCloseButton{0, skin::CloseButton};

// The focus taken into the bar, moved key by key (each key and the place it leads to), and the
// marked channel clicked: its page is requested and the page has the focus again. The bar starts
// on the selected channel, 首页目录; the ring runs from the channels on to the caption buttons
// and round.
struct BarCase {
    const char* name;
    std::vector<WORD> entry;
    std::vector<std::pair<WORD, BarPlace>> moves;
    WORD click;
    int clickedRow;
};

const BarCase kBarCases[] = {
    {"F6, Home, Right, Right, Enter", {VK_F6}, {{VK_HOME, Channel(1)}, {VK_RIGHT, Channel(2)}, {VK_RIGHT, Channel(3)}},
     VK_RETURN, 3},
    {"Ctrl+Tab, Left, Left, Space", {VK_CONTROL, VK_TAB}, {{VK_LEFT, Channel(11)}, {VK_LEFT, Channel(10)}}, VK_SPACE,
     10},
    {"F6, End, Right, Right, Enter", {VK_F6}, {{VK_END, kCloseButton}, {VK_RIGHT, Channel(1)}, {VK_RIGHT, Channel(2)}},
     VK_RETURN, 2},
};

size_t CountOf(const std::vector<std::string>& paths, const std::string& path) {
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
}

// The pixels of `r` on the screen, row by row.
std::vector<uint32_t> ScreenPixels(const RECT& r) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const platform::UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const platform::UniqueDC canvas(CreateCompatibleDC(nullptr));
    if (!bitmap || !canvas || !bits) return {};
    const HGDIOBJ previous = SelectObject(canvas.get(), bitmap.get());
    const HDC screen = GetDC(nullptr);
    BitBlt(canvas.get(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
    SelectObject(canvas.get(), previous);
    return pixels;
}

// Where one chord's messages lie in the watch's records.
struct Span {
    size_t offeredFrom = 0, offeredTo = 0, arrivedFrom = 0, arrivedTo = 0;
};

std::vector<KeyMessage> Slice(const std::vector<KeyMessage>& all, size_t from, size_t to) {
    return std::vector<KeyMessage>(all.begin() + std::min(from, all.size()), all.begin() + std::min(to, all.size()));
}

bool Has(const std::vector<KeyMessage>& messages, UINT message, WPARAM key) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const KeyMessage& m) { return m.message == message && m.key == key; });
}

bool HasKeyDown(const std::vector<KeyMessage>& messages, WPARAM key, bool control, bool shift) {
    return std::any_of(messages.begin(), messages.end(), [&](const KeyMessage& m) {
        return m.message == WM_KEYDOWN && m.key == key && m.control == control && m.shift == shift;
    });
}

bool HasCharacter(const std::vector<KeyMessage>& messages) {
    return std::any_of(messages.begin(), messages.end(), [](const KeyMessage& m) { return m.message == WM_CHAR; });
}

// A plain top-level window beside the main one, for the pointer to activate.
constexpr POINT kInOtherWindow{1000, 200};
HWND CreateOtherWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"LumoraKeysTestOther";
    RegisterClassW(&wc);
    HWND other = CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP | WS_BORDER, 900, 100, 200, 200, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ShowWindow(other, SW_SHOWNOACTIVATE);
    return other;
}

// The window's thread seen from the hand's.
class WindowThread {
public:
    WindowThread(HWND window, HWND box) : thread_(GetCurrentThreadId()), window_(window), box_(box) {}
    DWORD id() const { return thread_; }
    HWND active() const { return Info().hwndActive; }
    HWND focus() const { return Info().hwndFocus; }
    bool FocusInBox() const {
        const HWND held = focus();
        return held && (held == box_ || IsChild(box_, held));
    }
    // The window's question box is up.
    bool AsksQuestion() const {
        const HWND question = testsupport::FindTopLevel(GetCurrentProcessId(), L"#32770", L"信息：");
        return question && GetWindow(question, GW_OWNER) == window_;
    }

private:
    GUITHREADINFO Info() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(thread_, &info);
        return info;
    }
    DWORD thread_;
    HWND window_, box_;
};

class MainWindowKeys : public testsupport::SkinnedMainWindowInProcess {
protected:
    static void SetUpTestSuite() {
        testsupport::StartMainWindowInProcess();
        // The program's end routine: the loop runs it once the window has gone.
        platform::RegisterEndRoutine(testsupport::EndMainProgramInProcess);
    }
    static void TearDownTestSuite() { testsupport::PortalReset(); }

    static POINT OnScreen(POINT client) {
        ClientToScreen(hwnd(), &client);
        return client;
    }
    static POINT ButtonCentre(int position) {
        const RECT& r = record().item(position)->rect;
        return OnScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    static POINT ChannelOnScreen(int row) { return OnScreen(ChannelCentre(row)); }

    // Each chord typed, until its first key, released last, has reached the box; `spans`
    // records where its messages lie.
    static void AddKeySteps(std::vector<Hand::Step>& steps, const BrowserKeyWatch& keys, std::vector<Span>& spans) {
        for (size_t i = 0; i < std::size(kKeyCases); ++i) {
            const KeyCase& c = kKeyCases[i];
            Span& span = spans[i];
            steps.push_back({std::string(c.name) + " typed: it went through the loop",
                             [&keys, &span, &c] {
                                 span.offeredFrom = keys.Offered().size();
                                 span.arrivedFrom = keys.Arrived().size();
                                 testsupport::TypeKeys(c.chord);
                             },
                             [&keys, &span, &c] {
                                 const std::vector<KeyMessage> arrived = keys.Arrived();
                                 if (!Has(Slice(arrived, span.arrivedFrom, arrived.size()), WM_KEYUP, c.chord.front()))
                                     return false;
                                 span.arrivedTo = arrived.size();
                                 span.offeredTo = keys.Offered().size();
                                 return true;
                             }});
        }
    }

    // The focus taken away, then given back by a channel click, by restoring the minimised
    // window and by activating it.
    static void AddFocusSteps(std::vector<Hand::Step>& steps, const WindowThread& gui, HWND other) {
        const HWND window = hwnd(), picture = lumora::MainPictureBox()->hwnd();
        platform::Form* const form = lumora::MainWindow();
        const POINT onlineTv = ChannelOnScreen(kOnlineTvChannel), startChannel = ChannelOnScreen(kStartChannel);
        const POINT minimize = ButtonCentre(kMinimize);
        const auto otherActive = [&gui, other] { return gui.active() == other && !gui.FocusInBox(); };
        const auto activeWithFocusInBox = [&gui, window] { return gui.active() == window && gui.FocusInBox(); };
        steps.push_back({"the focus taken from the box (as when its page window goes)",
                         [form] { form->Post([] { SetFocus(nullptr); }); }, [&gui] { return !gui.focus(); }});
        steps.push_back({"a click on 在线电视: its page loads and the focus is in the box",
                         [onlineTv] { testsupport::ClickAt(onlineTv.x, onlineTv.y); },
                         [&gui, picture] { return !IsWindowVisible(picture) && gui.FocusInBox(); }});
        steps.push_back({"minimised by its button", [minimize] { testsupport::ClickAt(minimize.x, minimize.y); },
                         [window] { return IsIconic(window) != FALSE; }});
        steps.push_back({"another window activated by a click: the focus has left the box",
                         [] { testsupport::ClickAt(kInOtherWindow.x, kInOtherWindow.y); }, otherActive});
        steps.push_back({"brought forward and restored as the taskbar does it: the focus is in the box",
                         [window] {
                             SetForegroundWindow(window);
                             PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
                         },
                         [window, activeWithFocusInBox] { return !IsIconic(window) && activeWithFocusInBox(); }});
        steps.push_back({"the other window activated again",
                         [] { testsupport::ClickAt(kInOtherWindow.x, kInOtherWindow.y); }, otherActive});
        steps.push_back({"activated by a click on its selected channel: the focus is in the box",
                         [startChannel] { testsupport::ClickAt(startChannel.x, startChannel.y); },
                         activeWithFocusInBox});
    }

    // The item at a place of the ring.
    static const skin::SkinItem* ItemAt(const BarPlace& place) {
        for (const skin::SkinItem& item : record().items) {
            const bool isChannel = item.type == skin::ToolbarItem && place.channelRow &&
                                   item.text == lumora::kChannels[place.channelRow - 1].label;
            const bool isButton = item.type == skin::CaptionButtonItem && !place.channelRow && item.kind == place.button;
            if (isChannel || isButton) return &item;
        }
        return nullptr;
    }
    static RECT OnScreen(const RECT& r) {
        RECT window{};
        GetWindowRect(hwnd(), &window);
        RECT placed = r;
        OffsetRect(&placed, window.left, window.top);
        return placed;
    }
    // The keyboard's place in the bar is `place`, and the bar has the focus.
    static bool BarOn(const WindowThread& gui, const BarPlace& place) {
        const skin::SkinItem* on = record().item(record().keyFocusItem);
        return gui.focus() == hwnd() && on && on == ItemAt(place);
    }

    // With the focus in the box: the bar entered by F6 shows its mark on the selected channel
    // only while cues are shown, and Esc gives the page the focus back.
    static void AddFocusMarkSteps(std::vector<Hand::Step>& steps, const WindowThread& gui) {
        const HWND window = hwnd();
        const RECT start = OnScreen(ItemAt(Channel(kStartChannel))->rect);
        auto unmarked = std::make_shared<std::vector<uint32_t>>(), marked = std::make_shared<std::vector<uint32_t>>();
        steps.push_back({"F6: the bar has the focus, and the selected channel a mark",
                         [unmarked, start] {
                             *unmarked = ScreenPixels(start);
                             testsupport::TypeKeys({VK_F6});
                         },
                         [&gui, unmarked, marked, start] {
                             *marked = ScreenPixels(start);
                             return BarOn(gui, Channel(kStartChannel)) && !unmarked->empty() && *marked != *unmarked;
                         }});
        steps.push_back({"keyboard cues hidden: the mark goes, the bar keeps the focus",
                         [window] { PostMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0); },
                         [&gui, unmarked, start] {
                             return ScreenPixels(start) == *unmarked && BarOn(gui, Channel(kStartChannel));
                         }});
        steps.push_back({"keyboard cues shown: the same mark is back",
                         [window] { PostMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0); },
                         [marked, start] { return ScreenPixels(start) == *marked; }});
        steps.push_back({"Esc: the page has the focus back, the mark has gone",
                         [] { testsupport::TypeKeys({VK_ESCAPE}); },
                         [&gui, unmarked, start] { return gui.FocusInBox() && ScreenPixels(start) == *unmarked; }});
    }

    // Each case of the table, from the page and back to it.
    static void AddBarSteps(std::vector<Hand::Step>& steps, const WindowThread& gui) {
        for (const BarCase& c : kBarCases) {
            const std::string name = c.name;
            steps.push_back({name + ": in the bar on the selected channel", [&c] { testsupport::TypeKeys(c.entry); },
                             [&gui] { return BarOn(gui, Channel(kStartChannel)); }});
            for (const auto& [key, place] : c.moves)
                steps.push_back({name + ": moved by one key", [key = key] { testsupport::TypeKeys({key}); },
                                 [&gui, place = place] { return BarOn(gui, place); }});
            const std::string path = lumora::kChannels[c.clickedRow - 1].pagePath;
            auto before = std::make_shared<size_t>(0);
            steps.push_back({name + ": the channel's page is requested and the page has the focus",
                             [&c, path, before] {
                                 *before = CountOf(testsupport::PortalRequestedPaths(), path);
                                 testsupport::TypeKeys({c.click});
                             },
                             [&gui, path, before] {
                                 return gui.FocusInBox() && CountOf(testsupport::PortalRequestedPaths(), path) > *before;
                             }});
        }
    }

    // F10, and Alt pressed and released alone, open the "文件" menu, not the system menu; Esc
    // closes it. Where each menu stood is kept in `shown`, to be checked once the loop is over: a
    // step that failed with the menu open would leave the loop in the menu's.
    static void AddMainMenuSteps(std::vector<Hand::Step>& steps, std::array<RECT, 2>& shown) {
        const std::vector<WORD> openers[] = {{VK_F10}, {VK_MENU}};
        for (size_t i = 0; i < std::size(openers); ++i) {
            const std::vector<WORD>& keys = openers[i];
            RECT& place = shown[i];
            auto menus = std::make_shared<int>(0), systemMenus = std::make_shared<int>(0);
            const std::string name = keys.front() == VK_F10 ? "F10" : "Alt alone";
            steps.push_back({name + ": the file menu opens",
                             [keys, menus, systemMenus] {
                                 *menus = ModalLoopWatch::entered(ModalLoopWatch::Menu);
                                 *systemMenus = ModalLoopWatch::systemMenusShown();
                                 testsupport::TypeKeys(keys);
                             },
                             [menus, systemMenus, &place] {
                                 const HWND popup = FindWindowW(L"#32768", nullptr);
                                 return ModalLoopWatch::entered(ModalLoopWatch::Menu) > *menus &&
                                        ModalLoopWatch::systemMenusShown() == *systemMenus && popup &&
                                        IsWindowVisible(popup) && GetWindowRect(popup, &place);
                             }});
            auto left = std::make_shared<int>(0);
            steps.push_back({name + ": Esc closes the menu",
                             [left] {
                                 *left = ModalLoopWatch::left(ModalLoopWatch::Menu);
                                 testsupport::TypeKeys({VK_ESCAPE});
                             },
                             [left] { return ModalLoopWatch::left(ModalLoopWatch::Menu) > *left; }});
        }
    }

    // With the focus in the box: the system menu opened and closed, then the window closed.
    static void AddWindowKeySteps(std::vector<Hand::Step>& steps, const WindowThread& gui) {
        const HWND window = hwnd();
        auto systemMenus = std::make_shared<int>(0), menuLoopsLeft = std::make_shared<int>(0);
        steps.push_back({"Alt+Space: the system menu opens",
                         [systemMenus] {
                             *systemMenus = ModalLoopWatch::systemMenusShown();
                             testsupport::TypeKeys({VK_MENU, VK_SPACE});
                         },
                         [systemMenus] { return ModalLoopWatch::systemMenusShown() > *systemMenus; }});
        steps.push_back({"Escape twice: the menu closes",
                         [menuLoopsLeft] {
                             *menuLoopsLeft = ModalLoopWatch::left(ModalLoopWatch::Menu);
                             testsupport::TypeKeys({VK_ESCAPE});
                             testsupport::TypeKeys({VK_ESCAPE});
                         },
                         [menuLoopsLeft] { return ModalLoopWatch::left(ModalLoopWatch::Menu) > *menuLoopsLeft; }});
        steps.push_back({"Alt+F4: the window asks before it closes",
                         [] { testsupport::TypeKeys({VK_MENU, VK_F4}); }, [&gui] { return gui.AsksQuestion(); }});
        steps.push_back({"Enter, Yes: the window goes", [] { testsupport::TypeKeys({VK_RETURN}); },
                         [window] { return !IsWindow(window); }});
    }

    // The program's loop, while the hand takes its steps; the failed step, or empty.
    static std::string RunLoopWith(std::vector<Hand::Step> steps, DWORD windowThread) {
        std::string failedStep;
        std::thread user([&] {
            {
                Hand hand(std::move(steps));
                while (!hand.done()) Sleep(20);
                failedStep = hand.failedStep();
            }
            // A step that did not come about leaves the window up: the loop is ended all the same.
            if (!failedStep.empty()) PostThreadMessageW(windowThread, WM_QUIT, 1, 0);
        });
        EXPECT_EQ(platform::RunMessageLoop(), 0);
        user.join();
        return failedStep;
    }
};

void ExpectKeyCase(const KeyCase& c, const std::vector<KeyMessage>& toControl,
                   const std::vector<KeyMessage>& toBox) {
    SCOPED_TRACE(c.name);
    const WPARAM key = c.chord.back();
    EXPECT_TRUE(HasKeyDown(toControl, key, c.control, c.shift)) << "the key-down was not offered to the control";
    EXPECT_TRUE(Has(toControl, WM_KEYUP, key)) << "the key-up was not offered to the control";
    EXPECT_TRUE(Has(toBox, WM_KEYUP, key)) << "the key-up did not reach the box";
    if (c.takenByPage) {
        EXPECT_FALSE(Has(toBox, WM_KEYDOWN, key)) << "a key-down the control took went on";
        EXPECT_FALSE(HasCharacter(toBox)) << "a key-down the control took was translated";
        return;
    }
    EXPECT_TRUE(HasKeyDown(toBox, key, c.control, c.shift)) << "a key-down the control left stopped";
    if (c.character) {
        EXPECT_TRUE(Has(toBox, WM_CHAR, c.character)) << "not translated";
    }
}

TEST_F(MainWindowKeys, ThePageGetsItsKeysAndTheFocusAndTheWindowKeepsItsOwnKeys) {
    const HWND box = lumora::MainBrowserBox()->hwnd();
    ASSERT_TRUE(lumora::MainBrowserBox()->HasBrowser());
    BrowserKeyWatch keys(box);
    ASSERT_TRUE(keys.installed());
    keys.TakeKeyDown(VK_TAB);
    ModalLoopWatch loops;
    ASSERT_TRUE(loops.installed());
    const HWND other = CreateOtherWindow();
    ASSERT_TRUE(other);
    const WindowThread gui(hwnd(), box);
    // The pointer is on a channel when the menu opens by key: the menu drops from its button.
    const std::optional<RECT> menuButton = skin::CaptionButtonOnScreen(hwnd(), skin::MainMenuButton);
    ASSERT_TRUE(menuButton);
    std::array<RECT, 2> menusShown{};

    std::vector<Span> spans(std::size(kKeyCases));
    std::vector<Hand::Step> steps;
    steps.push_back({"shown: the focus is in the browser box", [] {}, [&gui] { return gui.FocusInBox(); }});
    AddKeySteps(steps, keys, spans);
    AddFocusSteps(steps, gui, other);
    AddFocusMarkSteps(steps, gui);
    AddBarSteps(steps, gui);
    AddMainMenuSteps(steps, menusShown);
    AddWindowKeySteps(steps, gui);
    const std::string failedStep = RunLoopWith(std::move(steps), gui.id());
    DestroyWindow(other);
    ASSERT_EQ(failedStep, "");

    const std::vector<KeyMessage> offered = keys.Offered(), arrived = keys.Arrived();
    for (size_t i = 0; i < std::size(kKeyCases); ++i)
        ExpectKeyCase(kKeyCases[i], Slice(offered, spans[i].offeredFrom, spans[i].offeredTo),
                      Slice(arrived, spans[i].arrivedFrom, spans[i].arrivedTo));
    EXPECT_TRUE(Has(offered, WM_SYSKEYDOWN, VK_F4)) << "the window's own keys are offered too, and left to it";
    for (const RECT& menu : menusShown) {
        EXPECT_NEAR(menu.left, menuButton->left, 8) << "the file menu drops from the main-menu button";
        EXPECT_NEAR(menu.top, menuButton->bottom, 8) << "the file menu drops from the main-menu button";
    }
}

}  // namespace
