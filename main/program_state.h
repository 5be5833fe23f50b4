// The main program's state, created at start and released by the end routine.
#pragma once
#include <string>

#include "common/manifest.h"

namespace lumora {

struct ProgramState {
    common::Manifest manifest;  // manifestText and manifestFields
    std::string localVersion;
};

ProgramState& State();
void CreateProgramState();
void ReleaseProgramState();

}  // namespace lumora
