#include "tests/support/dpi_awareness.h"

#include <windows.h>

#include <cstdlib>

namespace testsupport {

int ExpectedDisplayDpi() {
    const char* dpi = std::getenv("LUMORA_TEST_DPI");
    return dpi && *dpi ? std::atoi(dpi) : 96;
}

bool BecomePerMonitorAware() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using SetContext = BOOL(WINAPI*)(HANDLE);
    using GetContext = HANDLE(WINAPI*)();
    using AwarenessOf = int(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    const auto current = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!set || !current || !awareness) return false;
    // Per-monitor v2 (-4), else per-monitor (-3) where the system has no v2 (Wine 8). A process
    // may be aware already (Wine makes every process so): the awareness it has is what counts.
    if (!set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4))))
        set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3)));
    constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    return awareness(current()) == kPerMonitorAware;
}

}  // namespace testsupport
