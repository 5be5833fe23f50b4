#include "skin/frame/invoke_procedure.h"

#if defined(__i386__)
// A routine in the code section (machine code in data would not run where data pages are not
// executable). It keeps its own frame: whatever the procedure does with the stack, the stack
// pointer comes back from EBP, so the number of arguments it removes does not matter.
extern "C" intptr_t __cdecl skin_call_with_frame(uintptr_t procedure, uint32_t first,
                                                 uint32_t second, uint32_t third)
    __asm__("skin_call_with_frame");
__asm__(
    ".text\n"
    ".globl skin_call_with_frame\n"
    "skin_call_with_frame:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl 20(%ebp)\n"
    "    pushl 16(%ebp)\n"
    "    pushl 12(%ebp)\n"
    "    calll *8(%ebp)\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    retl\n");
#endif

namespace skin {

intptr_t InvokeProcedure(uintptr_t procedure, uint32_t first, uint32_t second, uint32_t third) {
    if (!procedure) return 0;
#if defined(__i386__)
    return skin_call_with_frame(procedure, first, second, third);
#else
    // The caller owns the stack on x86_64 and the arguments travel in registers, so a
    // procedure of fewer arguments simply does not look at them.
    using ThreeArguments = intptr_t (*)(uint32_t, uint32_t, uint32_t);
    return reinterpret_cast<ThreeArguments>(procedure)(first, second, third);
#endif
}

}  // namespace skin
