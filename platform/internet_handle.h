// Owner of a WinINet handle.
#pragma once
#include <windows.h>
#include <wininet.h>

#include "platform/handles.h"

namespace platform {

// Tells Owned how to test and close these handles: null means none, and they need
// InternetCloseHandle rather than CloseHandle.
struct InternetHandleTraits {
    static HINTERNET invalid() { return nullptr; }
    static bool valid(HINTERNET h) { return h != nullptr; }
    static void close(HINTERNET h) { InternetCloseHandle(h); }
};
using UniqueInternet = Owned<HINTERNET, InternetHandleTraits>;

}  // namespace platform
