/*
 * Upper-cases the caller's copy in place with Windows' own case mapping.
 */
#include "platform/folded_name.h"

#include <windows.h>

namespace platform {

std::wstring FoldedName(std::wstring name) {
    if (!name.empty()) CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    return name;
}

}  // namespace platform
