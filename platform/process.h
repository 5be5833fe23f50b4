// Starting and ending processes.
#pragma once
#include <string>

namespace platform {

// Starts a command line without waiting; false when it could not be started.
bool RunProgram(const std::string& commandLine, int showCommand = 1 /* SW_SHOWNORMAL */);
// Quotes a path for a command line, so folders with spaces start the right file.
std::string QuotedPath(const std::string& path);
// Ends the first running process whose executable name equals `exeName` (letter case ignored)
// with exit code 0; true when one was ended.
bool TerminateProcessByName(const std::string& exeName);

}  // namespace platform
