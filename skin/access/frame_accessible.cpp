/*
 * Answers screen readers' IAccessible calls about one frame from its live record. Queries that
 * name a child go through Resolve, which looks up the record and turns the id into a Target; the
 * methods then read the item, the content window or the frame itself from it. Items are simple
 * elements known by an id, while the content window is handed out as an object of its own. No
 * record or child list is kept between calls, so ids are worked out anew each time. Default
 * actions are posted to the frame's queue instead of running inside the call.
 */
#include "skin/access/frame_accessible.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/access/accessible_children.h"
#include "skin/access/deferred_click.h"
#include "skin/access/item_description.h"
#include "skin/frame/item_actions.h"
#include "skin/frame/item_focus.h"
#include "skin/frame/item_hit.h"
#include "skin/state/state.h"

namespace skin {
namespace {

using platform::ComRef;

// The standard object of a child window, made by the system for it.
ComRef<IAccessible> WindowObject(HWND window) {
    // A failed call gives an empty reference, which AnswerObject turns into an empty answer and
    // get_accChild into E_FAIL.
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_WINDOW, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return {};
    return ComRef<IAccessible>(object);
}

std::wstring WindowText(HWND window) {
    // One unit longer than the text for the zero that GetWindowTextW writes, then cut to the count
    // really copied, since the length asked for beforehand may be too high.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The frame's own state and the content window's are those of a window.
LONG WindowState(HWND window) {
    LONG state = STATE_SYSTEM_FOCUSABLE;
    // GetFocus sees only the focus of the calling thread's message queue, so this bit depends on
    // the call running on the window's own thread.
    if (GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(window)) state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

// Carries roles and state bits as well as child ids, since all of them go back as VT_I4.
HRESULT AnswerChildId(LONG id, VARIANT* answer) {
    answer->vt = VT_I4;
    answer->lVal = id;
    return S_OK;
}

// S_FALSE still counts as success: the question was valid and the answer is empty.
HRESULT AnswerNothing(VARIANT* answer) {
    answer->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT AnswerObject(const ComRef<IAccessible>& object, VARIANT* answer) {
    // The query writes into the variant's union and adds the reference that the caller will
    // release. `vt` names the pointer only after success, so a failed query leaves a variant
    // marked empty.
    if (!object || FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&answer->pdispVal))))
        return AnswerNothing(answer);
    answer->vt = VT_DISPATCH;
    return S_OK;
}

HRESULT AnswerText(const std::wstring& text, BSTR* answer) {
    *answer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // An empty text still yields an allocated BSTR of length zero, so null here means that memory
    // ran out.
    return *answer ? S_OK : E_OUTOFMEMORY;
}

RECT ScreenRect(HWND frame, RECT inFrame) {
    // The RECT is passed as its two corner points. With a count of 2 the system also keeps left
    // and right in order when the frame is mirrored.
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&inFrame), 2);
    return inFrame;
}

// What a VARIANT child id names on a live frame.
struct Target {
    // Borrowed, as is the item taken from it: a Target serves one call and must not be stored.
    WindowRecord* record = nullptr;
    std::optional<AccessibleChild> child;  // empty: the frame itself
    LONG id = CHILDID_SELF;
    // At most one of item() and content() is non-null, and for the frame itself both are null. The
    // methods tell the three kinds of target apart by this.
    const SkinItem* item() const { return child && !child->contentWindow ? record->item(child->position) : nullptr; }
    HWND content() const { return child ? child->contentWindow : nullptr; }
};

// Readers may hold this object longer than the frame exists. It therefore keeps the handle and a
// weak life token, not the record, and calls that need the frame fail with CO_E_OBJNOTCONNECTED
// once it is gone.
class FrameAccessible final : public IAccessible, public IOleWindow {
public:
    FrameAccessible(HWND frame, std::weak_ptr<const bool> life) : frame_(frame), life_(std::move(life)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // Both bases derive from IUnknown, so a plain cast to it would be ambiguous. IUnknown has
        // to come from the same base each time, because COM compares these pointers to tell
        // whether two interfaces belong to one object.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (iid == IID_IOleWindow)
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because `references_` may not be read once the object is deleted.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers call the methods directly; there is no type information to give.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = Record() ? frame_ : nullptr;
        return *window ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Record()) return CO_E_OBJNOTCONNECTED;
        // The parent of a client object is the window object of the same window, not an object of
        // another window further up.
        return AccessibleObjectFromWindow(frame_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        const WindowRecord* record = Record();
        if (!record) return CO_E_OBJNOTCONNECTED;
        *count = static_cast<long>(AccessibleChildren(*record).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        // Id 0 names this object itself, which is not one of its own children.
        if (!target.child) return E_INVALIDARG;
        if (!target.content()) return S_FALSE;  // an item is a simple element of this object
        const ComRef<IAccessible> object = WindowObject(target.content());
        if (!object) return E_FAIL;
        return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(child));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        if (const SkinItem* item = target.item()) return AnswerText(ItemName(*item), name);
        // The content window and the frame are both named by their window text.
        return AnswerText(WindowText(target.content() ? target.content() : frame_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (!role) return E_POINTER;
        // Emptied before anything can fail, so a caller that clears the variant after an error
        // finds nothing to free.
        role->vt = VT_EMPTY;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        if (target.content()) return AnswerChildId(ROLE_SYSTEM_WINDOW, role);
        const SkinItem* item = target.item();
        // The frame itself answers as a client area, which fits the window object that
        // get_accParent puts above it.
        return AnswerChildId(item ? ItemRole(*item) : ROLE_SYSTEM_CLIENT, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (!state) return E_POINTER;
        state->vt = VT_EMPTY;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        if (target.item()) return AnswerChildId(ItemState(*target.record, target.child->position), state);
        return AnswerChildId(WindowState(target.content() ? target.content() : frame_), state);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override { return NoText(id, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override {
        if (!file || !topic) return E_POINTER;
        *topic = 0;
        return NoText(id, file);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        focus->vt = VT_EMPTY;
        const WindowRecord* record = Record();
        if (!record) return CO_E_OBJNOTCONNECTED;
        const HWND focused = GetFocus();
        // While the frame's own window has the focus, the record tells which item holds it.
        if (focused == frame_) return AnswerChildId(FocusedChildId(*record), focus);
        // Focus on any window inside the content window is reported as the content window's
        // object, which a reader can then ask for more detail. The record may still name a window
        // that has been destroyed, hence the IsWindow test.
        const HWND content = record->contentWindow;
        if (content && IsWindow(content) && (focused == content || IsChild(content, focused)))
            return AnswerObject(WindowObject(content), focus);
        return AnswerNothing(focus);
    }
    // The selected toolbar item; the first, should several share one text.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        selection->vt = VT_EMPTY;
        const WindowRecord* record = Record();
        if (!record) return CO_E_OBJNOTCONNECTED;
        // Item positions count from 1 up to and including itemCount().
        for (int32_t i = 1; i <= record->itemCount(); ++i) {
            const SkinItem& item = *record->item(i);
            if (item.type != ToolbarItem || !item.selected) continue;
            // A selected item that is no child has id 0, which would name the frame; the search
            // goes on instead.
            if (const LONG child = ChildIdOfItem(*record, i)) return AnswerChildId(child, selection);
        }
        return AnswerNothing(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        const SkinItem* item = target.item();
        // The same test as in accDoDefaultAction, so an action is named just where one can be
        // asked for.
        if (!item || !TakesClick(*item)) return S_FALSE;
        return AnswerText(ItemDefaultAction(), action);
    }
    // The click runs from the frame's queue: a reader is not held while it opens a menu or a box.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        const SkinItem* item = target.item();
        if (!item || !TakesClick(*item)) return DISP_E_MEMBERNOTFOUND;
        // The position is queued and not the child id, because ids shift when an earlier child
        // appears or goes before the click runs.
        return PostItemClick(frame_, target.child->position) ? S_OK : E_FAIL;
    }
    // Taking the focus is the one selection the frame's items know: the bar takes it there.
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override {
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        // The flags are compared as a whole, so taking the focus combined with any other selection
        // flag is refused too.
        if (flags != SELFLAG_TAKEFOCUS || !target.item()) return DISP_E_MEMBERNOTFOUND;
        return EnterBarAt(*target.record, target.child->position) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        // In screen coordinates in all three cases. Item rectangles are relative to the client
        // area: with that area starting at x 300 on screen, an item from 10 to 40 gets left 310
        // and width 30. When a window call fails, the zeros stay.
        RECT place{};
        if (target.content())
            GetWindowRect(target.content(), &place);
        else if (const SkinItem* item = target.item())
            place = ScreenRect(frame_, item->rect);
        else if (GetClientRect(frame_, &place))
            place = ScreenRect(frame_, place);
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        end->vt = VT_EMPTY;
        Target target;
        if (const HRESULT result = Resolve(start, target); FAILED(result)) return result;
        const LONG count = static_cast<LONG>(AccessibleChildren(*target.record).size());
        LONG to = 0;
        switch (direction) {
            case NAVDIR_FIRSTCHILD:
            case NAVDIR_LASTCHILD:
                if (target.child) return E_INVALIDARG;  // a child has no children
                // Without children `count` is 0: the first child would be 1 and the last 0, and
                // AnswerChild answers both with nothing.
                to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
                break;
            case NAVDIR_NEXT:
            case NAVDIR_PREVIOUS:
                if (!target.child) return AnswerNothing(end);  // the frame's client area is its window's only child
                // Not checked here, as AnswerChild does that. With five children, the one before 1
                // is 0 and the one after 5 is 6; both end as an empty answer, and 0 is not
                // mistaken for the frame.
                to = target.id + (direction == NAVDIR_NEXT ? 1 : -1);
                break;
            default:
                // Directions in space, such as NAVDIR_UP or NAVDIR_LEFT, end here.
                return DISP_E_MEMBERNOTFOUND;
        }
        return AnswerChild(*target.record, to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        hit->vt = VT_EMPTY;
        const WindowRecord* record = Record();
        if (!record) return CO_E_OBJNOTCONNECTED;
        // The items' rectangles are tested with this client copy, the content window's with the
        // untouched `x` and `y`, because GetWindowRect answers in screen coordinates.
        POINT point{x, y};
        RECT client{};
        if (!ScreenToClient(frame_, &point) || !GetClientRect(frame_, &client) || !PtInRect(&client, point))
            return AnswerNothing(hit);
        // Id 0, for an item that is no child, lets the search go on to the status text and the
        // content window.
        if (const LONG child = ChildIdOfItem(*record, FindItem(*record, point))) return AnswerChildId(child, hit);
        if (const SkinItem* status = record->item(record->statusItem); status && PtInRect(&status->rect, point))
            return AnswerChild(*record, ChildIdOfItem(*record, record->statusItem), hit);
        // IsWindowVisible is also false for a handle whose window is gone, so it stands in for an
        // IsWindow test.
        const HWND content = record->contentWindow;
        RECT contentPlace{};
        if (content && IsWindowVisible(content) && GetWindowRect(content, &contentPlace) &&
            PtInRect(&contentPlace, POINT{x, y}))
            return AnswerObject(WindowObject(content), hit);
        // Inside the client area but over no child, the hit is the frame itself.
        return AnswerChildId(CHILDID_SELF, hit);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The frame's record while the frame this object was made for lives, else null.
    WindowRecord* Record() const {
        // Windows reuses handle values, so a record found under `frame_` may belong to a later
        // window. Comparing its token with the one from creation rules that out, and holding the
        // token locked keeps it alive during the comparison.
        const std::shared_ptr<const bool> life = life_.lock();
        WindowRecord* record = life ? LookupWindowRecord(frame_) : nullptr;
        return record && record->life == life ? record : nullptr;
    }

    // Fills `target` or fails. A missing frame is reported ahead of a malformed id, and on success
    // `record` is set while `child` stays empty for the frame itself.
    HRESULT Resolve(const VARIANT& id, Target& target) const {
        target.record = Record();
        if (!target.record) return CO_E_OBJNOTCONNECTED;
        if (id.vt != VT_I4) return E_INVALIDARG;
        target.id = id.lVal;
        if (target.id == CHILDID_SELF) return S_OK;
        const std::vector<AccessibleChild> children = AccessibleChildren(*target.record);
        // Ids are one above the index: with four children, id 4 is children[3] and id 5 is
        // refused. The check must precede the subscript below.
        if (target.id < 1 || target.id > static_cast<LONG>(children.size())) return E_INVALIDARG;
        target.child = children[static_cast<size_t>(target.id - 1)];
        return S_OK;
    }

    // A child as navigation and hit-testing name it: an item by its id, the content window by
    // its own object; nothing outside 1..count.
    HRESULT AnswerChild(const WindowRecord& record, LONG id, VARIANT* answer) const {
        // Takes unchecked ids, so callers can pass the result of a step or of ChildIdOfItem as it
        // is.
        const std::vector<AccessibleChild> children = AccessibleChildren(record);
        if (id < 1 || id > static_cast<LONG>(children.size())) return AnswerNothing(answer);
        const HWND content = children[static_cast<size_t>(id - 1)].contentWindow;
        return content ? AnswerObject(WindowObject(content), answer) : AnswerChildId(id, answer);
    }

    LONG FocusedChildId(const WindowRecord& record) const {
        const int32_t item = FocusedItem(record);
        // A focused item that is no child gives 0, the same value as CHILDID_SELF, so the focus
        // then falls to the frame.
        return item == kNoItem ? CHILDID_SELF : ChildIdOfItem(record, item);
    }

    // For properties that no element here has. Resolve still runs, so a bad id or a missing frame
    // gets its own error and a valid element gets DISP_E_MEMBERNOTFOUND.
    HRESULT NoText(const VARIANT& id, BSTR* text) const {
        if (!text) return E_POINTER;
        *text = nullptr;
        Target target;
        if (const HRESULT result = Resolve(id, target); FAILED(result)) return result;
        return DISP_E_MEMBERNOTFOUND;
    }

    // Starts at 1, the creator's own reference, which needs no AddRef.
    LONG references_ = 1;
    const HWND frame_;
    // Weak, so that a reader holding on to this object does not keep a closed frame's token alive.
    const std::weak_ptr<const bool> life_;
};

}  // namespace

// Empty when the window has no record. Otherwise the object is tied to the life token the record
// has now and does not answer for a later record with another token.
ComRef<IAccessible> CreateFrameAccessible(HWND frame) {
    const WindowRecord* record = LookupWindowRecord(frame);
    if (!record) return {};
    return ComRef<IAccessible>(new FrameAccessible(frame, record->life));
}

}  // namespace skin
