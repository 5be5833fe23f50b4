// The main program's skinned window in this process, with its browser box, run by the program's
// own message loop and driven by real keys and a real pointer: the keys of the page go to the
// browser control's accelerator entry first, the control has the focus once the window is shown,
// activated or restored and after a channel click, and the window's own keys still act.
// Its own program: the loop runs until the window has gone and then ends the runtime, as the
// program's does, so nothing can follow it in the process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "main/main_window.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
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
    WPARAM character;  // what the key becomes when translated, 0 for nothing looked at
};

const KeyCase kKeyCases[] = {
    {"Tab", {VK_TAB}, false, false, true, 0},
    {"Shift+Tab", {VK_SHIFT, VK_TAB}, false, true, true, 0},
    {"Delete", {VK_DELETE}, false, false, false, 0},
    {"Ctrl+V", {VK_CONTROL, 'V'}, true, false, false, 0x16},
};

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
};

TEST_F(MainWindowKeys, ThePageGetsItsKeysAndTheFocusAndTheWindowKeepsItsOwnKeys) {
    const HWND window = hwnd();
    const HWND box = lumora::MainBrowserBox()->hwnd();
    const HWND picture = lumora::MainPictureBox()->hwnd();
    ASSERT_TRUE(lumora::MainBrowserBox()->HasBrowser());
    BrowserKeyWatch keys(box);
    ASSERT_TRUE(keys.installed());
    keys.TakeKeyDown(VK_TAB);
    ModalLoopWatch loops;
    ASSERT_TRUE(loops.installed());
    const HWND other = CreateOtherWindow();
    ASSERT_TRUE(other);

    const DWORD windowThread = GetCurrentThreadId();
    const auto gui = [windowThread] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(windowThread, &info);
        return info;
    };
    const auto focusInBox = [gui, box] {
        const HWND focus = gui().hwndFocus;
        return focus && (focus == box || IsChild(box, focus));
    };
    const auto closeQuestion = [windowThread, window] {
        struct Search { HWND owner, found; } search{window, nullptr};
        EnumThreadWindows(
            windowThread,
            [](HWND candidate, LPARAM lParam) {
                auto* s = reinterpret_cast<Search*>(lParam);
                char name[16] = {};
                GetClassNameA(candidate, name, sizeof name);
                if (IsWindowVisible(candidate) && GetWindow(candidate, GW_OWNER) == s->owner &&
                    std::string(name) == "#32770")
                    s->found = candidate;
                return s->found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    };

    std::vector<Span> spans(std::size(kKeyCases));
    std::vector<Hand::Step> steps;
    steps.push_back({"shown: the focus is in the browser box", [] {}, focusInBox});
    for (size_t i = 0; i < std::size(kKeyCases); ++i) {
        const KeyCase& c = kKeyCases[i];
        Span& span = spans[i];
        steps.push_back({std::string(c.name) + " typed: it went through the loop",
                         [&keys, &span, &c] {
                             span.offeredFrom = keys.Offered().size();
                             span.arrivedFrom = keys.Arrived().size();
                             testsupport::TypeKeys(c.chord);
                         },
                         // The chord's first key is released last.
                         [&keys, &span, &c] {
                             const std::vector<KeyMessage> arrived = keys.Arrived();
                             if (!Has(Slice(arrived, span.arrivedFrom, arrived.size()), WM_KEYUP, c.chord.front()))
                                 return false;
                             span.arrivedTo = arrived.size();
                             span.offeredTo = keys.Offered().size();
                             return true;
                         }});
    }
    platform::Form* const form = lumora::MainWindow();
    const POINT onlineTv = ChannelOnScreen(kOnlineTvChannel), startChannel = ChannelOnScreen(kStartChannel);
    const POINT minimize = ButtonCentre(kMinimize);
    int systemMenus = 0, menuLoopsLeft = 0;
    steps.push_back({"the focus taken from the box (its page window gone)",
                     [form] { form->Post([] { SetFocus(nullptr); }); }, [gui] { return !gui().hwndFocus; }});
    steps.push_back({"a click on 在线电视: its page loads and the focus is in the box",
                     [onlineTv] { testsupport::ClickAt(onlineTv.x, onlineTv.y); },
                     [focusInBox, picture] { return !IsWindowVisible(picture) && focusInBox(); }});
    const auto otherActivated = [gui, focusInBox, other] { return gui().hwndActive == other && !focusInBox(); };
    steps.push_back({"minimised by its button", [minimize] { testsupport::ClickAt(minimize.x, minimize.y); },
                     [window] { return IsIconic(window) != FALSE; }});
    steps.push_back({"another window activated by a click: the focus has left the box",
                     [] { testsupport::ClickAt(1000, 200); }, otherActivated});
    steps.push_back({"brought forward and restored as the taskbar does it: the focus is in the box",
                     [window] {
                         SetForegroundWindow(window);
                         PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
                     },
                     [gui, focusInBox, window] {
                         return !IsIconic(window) && gui().hwndActive == window && focusInBox();
                     }});
    steps.push_back({"the other window activated again", [] { testsupport::ClickAt(1000, 200); }, otherActivated});
    steps.push_back({"activated by a click on its selected channel: the focus is in the box",
                     [startChannel] { testsupport::ClickAt(startChannel.x, startChannel.y); },
                     [gui, focusInBox, window] { return gui().hwndActive == window && focusInBox(); }});
    steps.push_back({"Alt+Space: the system menu opens",
                     [&systemMenus] {
                         systemMenus = ModalLoopWatch::systemMenusShown();
                         testsupport::TypeKeys({VK_MENU, VK_SPACE});
                     },
                     [&systemMenus] { return ModalLoopWatch::systemMenusShown() > systemMenus; }});
    steps.push_back({"Escape twice: the menu closes",
                     [&menuLoopsLeft] {
                         menuLoopsLeft = ModalLoopWatch::left(ModalLoopWatch::Menu);
                         testsupport::TypeKeys({VK_ESCAPE});
                         testsupport::TypeKeys({VK_ESCAPE});
                     },
                     [&menuLoopsLeft] { return ModalLoopWatch::left(ModalLoopWatch::Menu) > menuLoopsLeft; }});
    steps.push_back({"Alt+F4: the window asks before it closes", [] { testsupport::TypeKeys({VK_MENU, VK_F4}); },
                     closeQuestion});
    steps.push_back({"Enter, Yes: the window goes", [] { testsupport::TypeKeys({VK_RETURN}); },
                     [window] { return !IsWindow(window); }});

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
    const int exitCode = platform::RunMessageLoop();
    user.join();
    DestroyWindow(other);
    ASSERT_EQ(failedStep, "");
    EXPECT_EQ(exitCode, 0);

    const std::vector<KeyMessage> offered = keys.Offered(), arrived = keys.Arrived();
    for (size_t i = 0; i < std::size(kKeyCases); ++i) {
        const KeyCase& c = kKeyCases[i];
        SCOPED_TRACE(c.name);
        const WPARAM key = c.chord.back();
        const auto toControl = Slice(offered, spans[i].offeredFrom, spans[i].offeredTo);
        const auto toWindow = Slice(arrived, spans[i].arrivedFrom, spans[i].arrivedTo);
        EXPECT_TRUE(HasKeyDown(toControl, key, c.control, c.shift)) << "the key-down was not offered to the control";
        EXPECT_TRUE(Has(toControl, WM_KEYUP, key)) << "the key-up was not offered to the control";
        EXPECT_TRUE(Has(toWindow, WM_KEYUP, key)) << "the key-up did not reach the box";
        if (c.takenByPage) {
            EXPECT_FALSE(Has(toWindow, WM_KEYDOWN, key)) << "a key-down the control took went on";
            EXPECT_FALSE(HasCharacter(toWindow)) << "a key-down the control took was translated";
        } else {
            EXPECT_TRUE(HasKeyDown(toWindow, key, c.control, c.shift)) << "a key-down the control left stopped";
            if (c.character) {
                EXPECT_TRUE(Has(toWindow, WM_CHAR, c.character)) << "not translated";
            }
        }
    }
    EXPECT_TRUE(Has(offered, WM_SYSKEYDOWN, VK_F4)) << "the window's own keys are offered too, and left to it";
}

}  // namespace
