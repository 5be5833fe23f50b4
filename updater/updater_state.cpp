/*
 * Owns the process's single UpdaterState behind three free functions.
 */
#include "updater/updater_state.h"

#include <memory>

namespace pirvex {
namespace {
std::unique_ptr<UpdaterState> g_state;
}

// Valid only between CreateUpdaterState and ReleaseUpdaterState; otherwise the pointer is null.
UpdaterState& State() { return *g_state; }
void CreateUpdaterState() { g_state = std::make_unique<UpdaterState>(); }
void ReleaseUpdaterState() { g_state.reset(); }

}  // namespace pirvex
