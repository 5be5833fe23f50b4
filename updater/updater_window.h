// UpdaterWindow: its form, the update from the manifest to the new main program, and the
// handlers of the download and of the extraction.
#pragma once
#include <cstdint>

#include "platform/download/download.h"
#include "platform/form.h"

namespace pirvex {

// Loads UpdaterWindow from its form (runs OnUpdaterCreated); null when the window could not be made.
platform::Form* LoadUpdaterWindow();

void OnUpdaterCreated();
// The download component's event procedure: runs on the component's threads and hands every
// change of the window to the window's thread.
void OnDownloadEvent(int code, intptr_t object, intptr_t length, intptr_t data, platform::DownloadHandle task);
// The extraction's progress, on the window's thread.
void OnExtractProgress(int percent);

// For the program's end: once this returns true, no event handler touches the window or the
// state. False when a handler is still at work after a few seconds.
bool StopHandlingEvents();

}  // namespace pirvex
