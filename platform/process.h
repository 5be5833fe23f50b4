// Starting and ending processes.
#pragma once
#include <string>

namespace platform {

// Starts a command line without waiting; false when it could not be started.
bool RunProgram(const std::string& commandLine, int showCommand = 1 /* SW_SHOWNORMAL */);
// Quotes a path for a command line, so folders with spaces start the right file.
std::string QuotedPath(const std::string& path);
// Ends, with exit code 0, every running process started from the program file `imagePath`
// (full paths compared, letter case ignored); a program of the same name elsewhere is left
// alone. Returns how many were ended.
int TerminateProcessesByImagePath(const std::string& imagePath);

}  // namespace platform
