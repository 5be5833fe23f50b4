/*
 * Measures what the process holds in GDI objects, heap blocks and kernel handles, so that a test
 * can compare a value from before with one from after. GDI objects and kernel handles are first
 * asked of the system; an answer of 0 counts as no answer and leads to a fallback that looks for
 * itself.
 */
#include "tests/unit/skin_resource_counts.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace skintest {
namespace {

// One entry of the GDI handle table; the same 24 bytes on Windows and Wine for 64-bit
// processes (only the x86_64 test build runs).
struct GdiHandleEntry {
    uint64_t object;
    uint16_t processId;
    uint16_t count;
    uint16_t unique;
    uint8_t type;  // 0: free
    uint8_t flags;
    uint64_t user;
};
constexpr size_t kGdiHandleEntries = 0x10000;

const GdiHandleEntry* GdiHandleTable() {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic,
                                  sizeof basic, nullptr) != 0)
        return nullptr;
    // The offset depends on pointer size; the value read there is itself a pointer to the table.
    const size_t tableAt = sizeof(void*) == 8 ? 0xF8 : 0x94;  // PEB.GdiSharedHandleTable
    const auto* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    return *reinterpret_cast<const GdiHandleEntry* const*>(peb + tableAt);
}

}  // namespace

size_t GdiObjectCount() {
    if (DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return counted;
    const GdiHandleEntry* table = GdiHandleTable();
    size_t live = 0;
    // Without a table the loop does not run and the result is 0.
    for (size_t i = 0; table && i < kGdiHandleEntries; ++i)
        if (table[i].type != 0) ++live;
    return live;
}

size_t HeapBlockCount() {
    // The 16 spare places leave room for heaps created between the two calls.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    const DWORD listed = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    heaps.resize(listed < heaps.size() ? listed : heaps.size());
    size_t blocks = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++blocks;
        HeapUnlock(heap);
    }
    return blocks;
}

uintptr_t KernelHandleMark() {
    DWORD counted = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted != 0) return counted;
    // The probe is closed at once so that its slot is free again for the next call. A mark from
    // this path is a handle value, not a count, so compare it only with another from the same
    // path.
    HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(probe);
    return reinterpret_cast<uintptr_t>(probe);
}

}  // namespace skintest
