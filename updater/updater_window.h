// UpdaterWindow: its form, and the update's view: it shows what the update flow reports.
#pragma once
#include "platform/form.h"

namespace pirvex {

// Loads UpdaterWindow from its form (runs OnUpdaterCreated, which starts the update); null when
// the window could not be made.
platform::Form* LoadUpdaterWindow();

void OnUpdaterCreated();

// For the program's end: once this returns true, the update has ended and nothing of it touches
// the window any more. False when a step is still at work after a few seconds.
bool EndUpdate();

}  // namespace pirvex
