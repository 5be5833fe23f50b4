// The main program's state, created at start and released by the end routine.
#pragma once
#include <memory>
#include <string>

#include "common/manifest.h"

namespace lumora {

struct ProgramState {
    common::Manifest manifest;  // manifestText and manifestFields
    // The manifest's request, when it went out at program start, until OnCreated takes it.
    std::unique_ptr<common::ManifestFetch> manifestFetch;
    std::string localVersion;
};

ProgramState& State();
void CreateProgramState();
void ReleaseProgramState();

}  // namespace lumora
