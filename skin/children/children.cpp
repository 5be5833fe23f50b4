#include "skin/children/children.h"

#include <cstring>

#include "skin/children/button_paint.h"
#include "skin/children/child_procs.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// The type bits and the bit above them: a value with 0x10 set is none of the kinds below.
constexpr LONG kButtonKindMask = 0x1F;

enum class PushStyle { Always, WhenPushLike, Never };

struct ButtonKind {
    LONG type;
    PushStyle pushStyle;
};

// Check boxes and radio buttons are taken over only when they look like push buttons.
constexpr ButtonKind kButtonKinds[] = {
    {BS_PUSHBUTTON, PushStyle::Always},       {BS_DEFPUSHBUTTON, PushStyle::Always},
    {BS_CHECKBOX, PushStyle::WhenPushLike},   {BS_AUTOCHECKBOX, PushStyle::WhenPushLike},
    {BS_3STATE, PushStyle::WhenPushLike},     {BS_AUTO3STATE, PushStyle::WhenPushLike},
    {BS_RADIOBUTTON, PushStyle::WhenPushLike}, {BS_AUTORADIOBUTTON, PushStyle::WhenPushLike},
};

bool IsPushStyle(LONG style) {
    const LONG kind = style & kButtonKindMask;
    for (const ButtonKind& known : kButtonKinds) {
        if (known.type != kind) continue;
        return known.pushStyle == PushStyle::Always ||
               (known.pushStyle == PushStyle::WhenPushLike && (style & BS_PUSHLIKE));
    }
    return false;  // group boxes, owner-drawn and user buttons, anything else
}

bool IsButtonClass(HWND window) {
    char name[255] = {};
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, "Button") == 0;
}

// The check state is read before the button becomes owner-drawn, which keeps none.
void TakeOverButton(HWND button, LONG style) {
    SetWindowValue(button, Velkin_bCheck, SendMessageA(button, BM_GETCHECK, 0, 0) ? 1 : 0);
    SetWindowLongA(button, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    SetWindowValue(button, Velkin_WindowType, kPushStyleButton);
    SubclassOnce(button, ButtonProc);
}

}  // namespace

void SkinChildren(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (IsButtonClass(child) && IsPushStyle(style)) TakeOverButton(child, style);
        SkinChildren(child);
    }
    SubclassOnce(parent, ContainerProc);
}

}  // namespace skin
