// Starting and ending processes, by UTF-16 command line and path.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/handles.h"

namespace platform {

// Starts a command line without waiting; false when it could not be started.
bool RunProgram(const std::wstring& commandLine, int showCommand = 1 /* SW_SHOWNORMAL */);
// Quotes a path for a command line, so folders with spaces start the right file.
std::wstring QuotedPath(const std::wstring& path);
// Ends, with exit code 0, every running process started from the program file `imagePath`
// (full paths compared, letter case ignored); a program of the same name elsewhere is left
// alone. Returns how many were ended.
int TerminateProcessesByImagePath(const std::wstring& imagePath);

// A program started and followed until it has shown a window.
struct StartedProgram {
    UniqueHandle process;
    DWORD id = 0;
};
// Starts a command line without waiting; false when it could not be started.
bool StartProgram(const std::wstring& commandLine, StartedProgram& started);

enum class WindowWait { Shown, Ended, TimedOut, Stopped };
// Waits until `program` is up: it shows any visible top-level window (a message box as well) or
// sets `upEvent`; or until it ends, `timeoutMs` pass, or `stop` (when given) turns true.
WindowWait WaitForWindow(const StartedProgram& program, HANDLE upEvent, DWORD timeoutMs,
                         const std::atomic<bool>* stop = nullptr);
// Ends a started program that still runs, and waits a while for its files to be free.
void EndProgram(const StartedProgram& program);

}  // namespace platform
