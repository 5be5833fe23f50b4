// Shows a skinned frame with everything the painter draws: all caption buttons (close hovered),
// twelve toolbar items (the third hovered, the last selected), the status text and skinned push
// buttons in their four looks. skin_demo [SECONDS]: closes itself after SECONDS when given.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/embedded.h"
#include "skin/children/children.h"
#include "skin/engine.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/state/lifecycle.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/support/test_frame.h"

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

using namespace skin;

namespace {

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

void AddButtons(HWND frame) {
    const struct {
        const char* text;
        intptr_t look;
        bool enabled;
    } buttons[] = {{"确定", 0, true}, {"悬停", 1, true}, {"按下", 2, true}, {"禁用", 0, false},
                   {"一个很长很长的按钮标题", 0, true}};
    int x = 40;
    for (const auto& b : buttons) {
        HWND button = CreateWindowExA(0, "Button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 110,
                                      x < 400 ? 80 : 120, 30, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        SkinChildren(frame);
        SetWindowValue(button, Velkin_DrawState, b.look);
        EnableWindow(button, b.enabled);
        x += 100;
    }
}

}  // namespace

int main(int argc, char** argv) {
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    std::vector<platform::UniqueIcon> icons;
    {
        HWND frame = skintest::CreateTestFrame(
            skintest::FrameSetup().WithCaption("Lumora影视").Shown());
        for (const auto& channel : kChannels) {
            icons.push_back(IconFromIcoBytes(ByteSpan(channel.icon, channel.size), 0));
            skintest::AddTestToolbarItem(frame, channel.label, icons.back().get());
        }
        WindowRecord& record = *LookupWindowRecord(frame);
        record.item(1)->hover = 1;                          // close
        record.item(8 + 2)->hover = 1;                      // the third channel
        record.item(8)->selected = 0;                       // the first channel started selected,
        record.item(record.itemCount())->selected = 1;      // the last one is the start channel
        record.item(record.statusItem)->text = "Lumora影视：为你提供方便";
        AddButtons(frame);
        PaintFrame(frame, 1);
        InvalidateRect(frame, nullptr, TRUE);
        if (argc > 1) SetTimer(frame, 1, static_cast<UINT>(std::atoi(argv[1]) * 1000), nullptr);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) break;
        DispatchMessageA(&message);
    }
    icons.clear();
    StopSkinEngine();
    return 0;
}
