// Calls to the procedures that a program registered with the engine (item callbacks, the help
// and main-menu events), stored as addresses.
#pragma once
#include <cstdint>

namespace skin {

// Calls `procedure` with three 32-bit arguments and returns its result; 0 without a call when
// the address is 0. Procedures of no arguments work as well as those of three, and on i686 a
// stdcall procedure (which removes its arguments) as well as a cdecl one (which leaves them).
intptr_t InvokeProcedure(uintptr_t procedure, uint32_t first = 0, uint32_t second = 0,
                         uint32_t third = 0);

}  // namespace skin
