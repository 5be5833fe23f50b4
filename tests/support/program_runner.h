// Runs the real programs from a fresh program folder and looks at them from outside, as a user
// would: their windows, menus and message boxes.
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

// A new, empty program folder under the test scratch folder, removed again at the end.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::wstring& name);
    ~ProgramFolder();
    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    // Copies a built program (from the build's program folder, or the tests' folder).
    void AddBuiltProgram(const std::wstring& builtName, const std::wstring& asName);
    // Puts the stand-in program in under a name: when started it records its start (see Started).
    void AddStandIn(const std::wstring& asName);
    bool Started(const std::wstring& standInName) const;
    // Started or running now: unlike Started, sure at once for a start that has already
    // happened, without waiting for the stand-in to record it.
    bool EverStarted(const std::wstring& standInName) const;
    // A program started from that file runs now.
    bool RunningNow(const std::wstring& name) const;
    void WriteFile(const std::wstring& name, const std::string& bytes) const;
    std::string ReadFile(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;

private:
    std::wstring path_;
};

class RunningProgram {
public:
    // Started with `arguments` after its quoted path, in its own folder.
    explicit RunningProgram(const std::wstring& exePath, const std::wstring& arguments = L"");
    ~RunningProgram();  // ends the program if it still runs
    DWORD pid() const { return pid_; }
    bool Running() const;
    bool WaitForExit(DWORD timeoutMs) const;
    DWORD ExitCode() const;  // STILL_ACTIVE while it runs
    // The program's first visible top-level window of the given class (any when null), waited for.
    HWND WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs, DWORD pollMs = 50) const;
    // A visible message box of the program with this title, waited for.
    HWND WaitForMessageBox(const wchar_t* title, DWORD timeoutMs) const;
    HWND FindMessageBox() const;  // any visible message box of the program, or null

private:
    PROCESS_INFORMATION process_{};
    DWORD pid_ = 0;
};

// A visible top-level window of the process other than `except`, of the class and with the
// title given (any where null); null when there is none.
HWND FindTopLevel(DWORD pid, const wchar_t* windowClass, const wchar_t* title = nullptr,
                  HWND except = nullptr);

// Presses a message box button (IDYES, IDNO, IDOK) the way a click does.
void PressButton(HWND box, int buttonId);
std::wstring WindowText(HWND hwnd);
// Texts of a message box's static controls joined (its message).
std::wstring MessageBoxText(HWND box);

}  // namespace testsupport
