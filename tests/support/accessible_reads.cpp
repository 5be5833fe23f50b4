/*
 * Wraps each IAccessible query in a call that builds the child VARIANT, frees what the object
 * hands back and turns a failure into a plain value a test can compare.
 */
#include "tests/support/accessible_reads.h"

namespace testsupport {
namespace {

// Clears the VARIANT on failure too, so callers must initialise it before the query. An answer of
// another type than VT_I4, such as a role given as a string, becomes -1.
LONG Number(HRESULT result, VARIANT& value) {
    const LONG read = SUCCEEDED(result) && value.vt == VT_I4 ? value.lVal : -1;
    VariantClear(&value);
    return read;
}

}  // namespace

VARIANT Child(LONG id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Name(IAccessible& object, LONG id) {
    BSTR name = nullptr;
    if (FAILED(object.get_accName(Child(id), &name)) || !name) return L"(none)";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

LONG Role(IAccessible& object, LONG id) {
    VARIANT role;
    VariantInit(&role);
    // Number takes the VARIANT by reference, so it sees what the query wrote whichever argument is
    // evaluated first.
    return Number(object.get_accRole(Child(id), &role), role);
}

LONG State(IAccessible& object, LONG id) {
    VARIANT state;
    VariantInit(&state);
    return Number(object.get_accState(Child(id), &state), state);
}

RECT Location(IAccessible& object, LONG id) {
    long x = 0, y = 0, w = 0, h = 0;
    if (FAILED(object.accLocation(&x, &y, &w, &h, Child(id)))) return RECT{};
    // accLocation gives a width and height, not corners: x 10 with w 30 becomes left 10, right 40.
    return RECT{x, y, x + w, y + h};
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

}  // namespace testsupport
