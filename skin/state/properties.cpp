/*
 * Keeps pointer-sized integers in a window's named property list by casting them to and from
 * `HANDLE`.
 */
#include "skin/state/properties.h"

namespace skin {

intptr_t GetWindowValue(HWND window, const char* name) {
    return reinterpret_cast<intptr_t>(GetPropA(window, name));
}

void SetWindowValue(HWND window, const char* name, intptr_t value) {
    SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

}  // namespace skin
