/*
 * Starts programs, waits for one to show itself, and ends them. RunProgram and StartProgram share
 * Start, which closes the thread handle and leaves the process handle to its caller: the first
 * closes it, the second hands it to the StartedProgram that WaitForWindow and EndProgram work on.
 * TerminateProcessesByImagePath needs no such handle and finds its processes in a system snapshot.
 */
#include "process.h"

#include <windows.h>
#include <tlhelp32.h>

#include "folder_tree.h"
#include "handles.h"

namespace platform {
namespace {

// Doubles the buffer while the path does not fit: 260, 520 and so on to 33280, the first size past
// the limit and the last one tried. Any other error gives an empty path at once.
std::wstring ImagePathOf(HANDLE process) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() > 32768) return {};
        path.resize(path.size() * 2);
    }
}


bool Start(const std::wstring& commandLine, int showCommand, PROCESS_INFORMATION& pi) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Without this flag the new program's wShowWindow would be ignored.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    std::wstring buffer = commandLine;  // CreateProcessW may write into its command line
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    return true;
}

struct WindowSearch {
    DWORD processId;
    bool found = false;
};

// EnumWindows goes on for as long as this returns true, so the first visible window of the process
// ends the search.
BOOL CALLBACK NoteWindowOf(HWND window, LPARAM searchAddress) {
    auto* search = reinterpret_cast<WindowSearch*>(searchAddress);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) search->found = true;
    return !search->found;
}

}  // namespace

bool RunProgram(const std::wstring& commandLine, int showCommand) {
    PROCESS_INFORMATION pi{};
    if (!Start(commandLine, showCommand, pi)) return false;
    CloseHandle(pi.hProcess);
    return true;
}

bool StartProgram(const std::wstring& commandLine, StartedProgram& started) {
    PROCESS_INFORMATION pi{};
    if (!Start(commandLine, SW_SHOWNORMAL, pi)) return false;
    started.process.reset(pi.hProcess);
    started.id = pi.dwProcessId;
    return true;
}

WindowWait WaitForWindow(const StartedProgram& program, HANDLE upEvent, DWORD timeoutMs,
                         const std::atomic<bool>* stop) {
    // Windows give no handle to wait on: they are looked for between waits on the process and
    // on the program's own word, which tells even of a window shown just before the end.
    constexpr DWORD kLookEveryMs = 100;
    const HANDLE waits[] = {upEvent, program.process.get()};
    for (DWORD began = GetTickCount();;) {
        // Looked for before the stop flag and the time are checked, so even a timeout of 0 gets
        // one look.
        WindowSearch search{program.id};
        EnumWindows(NoteWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found) return WindowWait::Shown;
        if (stop && *stop) return WindowWait::Stopped;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - began >= timeoutMs) return WindowWait::TimedOut;
        switch (WaitForMultipleObjects(2, waits, FALSE, kLookEveryMs)) {
        case WAIT_OBJECT_0: return WindowWait::Shown;
        // The program may set the event and end right after, so the event is asked once more,
        // without waiting, before the end is reported.
        case WAIT_OBJECT_0 + 1: return WaitForSingleObject(upEvent, 0) == WAIT_OBJECT_0 ? WindowWait::Shown
                                                                                         : WindowWait::Ended;
        default: break;
        }
    }
}

void EndProgram(const StartedProgram& program) {
    if (WaitForSingleObject(program.process.get(), 0) == WAIT_OBJECT_0) return;
    // Termination is only begun by this call, which can return before the process is gone; hence
    // the wait, of at most five seconds.
    TerminateProcess(program.process.get(), 1);
    WaitForSingleObject(program.process.get(), 5000);
}

std::wstring QuotedPath(const std::wstring& path) { return L"\"" + path + L"\""; }

int TerminateProcessesByImagePath(const std::wstring& wanted) {
    size_t slash = wanted.find_last_of(L"\\/");
    // The snapshot lists bare file names, so a wanted C:\Apps\tool.exe is first compared as
    // tool.exe.
    std::wstring wantedName = slash == std::wstring::npos ? wanted : wanted.substr(slash + 1);
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || wantedName.empty()) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // The caller may itself run from the wanted file; without this it would end itself partway
    // through the loop.
    DWORD self = GetCurrentProcessId();
    int ended = 0;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        // The name sorts out the other processes without opening each of them.
        if (entry.th32ProcessID == self || !SameName(entry.szExeFile, wantedName)) continue;
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                                         FALSE, entry.th32ProcessID));
        // Programs in different folders can share a name, so the full path decides.
        if (!process || !SameName(ImagePathOf(process.get()), wanted)) continue;
        if (!TerminateProcess(process.get(), 0)) continue;
        WaitForSingleObject(process.get(), 5000);  // so its files are free afterwards
        // Counts each termination the system accepted, even if the wait above ran out.
        ++ended;
    }
    return ended;
}

}  // namespace platform
