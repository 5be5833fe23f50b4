// What a process holds, for telling whether a start and stop of the engine leaves anything.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skintest {

// GDI objects of this process: GetGuiResources where the system counts them, else the live
// entries of the GDI handle table that the process shares with the system.
size_t GdiObjectCount();

// Allocated blocks in all heaps of the process (GDI+ objects live there).
size_t HeapBlockCount();

// The value a newly opened kernel handle gets: handles are handed out lowest-free first, so it
// moves when a handle is left open. Uses the system's count where there is one.
uintptr_t KernelHandleMark();

}  // namespace skintest
