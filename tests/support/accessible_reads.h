// What a screen reader reads of an accessible object's children, for the tests that check it:
// each read answers a value that no real child has (-1, "(none)", an empty rectangle) when the
// object fails it.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <string>

namespace testsupport {

VARIANT Child(LONG id);
std::wstring Name(IAccessible& object, LONG id);
LONG Role(IAccessible& object, LONG id);
LONG State(IAccessible& object, LONG id);
RECT Location(IAccessible& object, LONG id);  // on the screen
POINT Centre(const RECT& r);
std::string Show(const RECT& r);

}  // namespace testsupport
