/*
 * Keeps the single ProgramState; State() dereferences it unchecked, so calls belong between create
 * and release.
 */
#include "main/program_state.h"

#include <memory>

namespace lumora {
namespace {
std::unique_ptr<ProgramState> g_state;
}

ProgramState& State() { return *g_state; }
void CreateProgramState() { g_state = std::make_unique<ProgramState>(); }
void ReleaseProgramState() { g_state.reset(); }

}  // namespace lumora
