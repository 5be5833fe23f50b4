// Waiting in a test for what another thread or process does: the condition is polled until it
// holds or the bound, chosen far beyond the wait under test, has passed.
#pragma once
#include <windows.h>

namespace testsupport {

template <typename Condition>
bool WaitUntil(DWORD timeoutMs, Condition condition) {
    for (DWORD began = GetTickCount();; Sleep(30)) {
        if (condition()) return true;
        if (GetTickCount() - began > timeoutMs) return false;
    }
}

}  // namespace testsupport
