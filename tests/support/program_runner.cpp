/*
 * Runs a program under test in a folder of its own and watches it from outside, through its
 * process handle, its top-level windows and the system's process list. A test fills a
 * ProgramFolder, starts an executable from it as a RunningProgram, then waits for a window or for
 * the exit. Window waits poll FindTopLevel until one turns up or the time is over. Cleanup is in
 * the destructors: RunningProgram ends its own process, and ProgramFolder ends whatever still runs
 * from the folder before deleting it.
 */
#include "tests/support/program_runner.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "lumora_test_settings.h"
#include "platform/text.h"

namespace testsupport {
namespace {

std::wstring Widen(const char* ansi) { return platform::WideFromAnsi(ansi); }

// Asks nothing and reports nothing: a tree that cannot be deleted simply stays, and callers that
// care must look for themselves.
void RemoveTree(const std::wstring& path) {
    std::wstring from = path + L'\0';  // double-terminated list for SHFileOperation
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

// What FindTopLevel hands to Visit through the LPARAM of EnumWindows. A null windowClass or title
// matches any window, and a null except leaves none out.
struct Search {
    DWORD pid;
    const wchar_t* windowClass;
    const wchar_t* title;
    HWND except;
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM context) {
    auto* s = reinterpret_cast<Search*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // TRUE goes on to the next window. Hidden windows are passed over, so a window that is created
    // but not yet shown does not end a wait.
    if (pid != s->pid || hwnd == s->except || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t cls[128] = {};
    GetClassNameW(hwnd, cls, 128);
    if (s->windowClass && wcscmp(cls, s->windowClass) != 0) return TRUE;
    // Compares the characters, not the pointers, as WindowText returns a std::wstring; the title
    // must match whole and in case.
    if (s->title && WindowText(hwnd) != s->title) return TRUE;
    s->found = hwnd;
    return FALSE;
}

// Looks before it checks the time, so even a timeout of 0 gets at least one look.
HWND WaitFor(DWORD timeoutMs, const std::function<HWND()>& find, DWORD pollMs = 50) {
    DWORD began = GetTickCount();
    for (;;) {
        if (HWND hwnd = find()) return hwnd;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - began > timeoutMs) return nullptr;
        Sleep(pollMs);
    }
}

// Empty when the process cannot be opened or queried. The two callers take that in opposite ways:
// RunsFrom counts it as a match, EndProgramsUnder leaves the process alone.
std::wstring ImagePathOf(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    wchar_t path[MAX_PATH * 2] = {};
    // In characters, not bytes; the call replaces it with the length of the path.
    DWORD size = MAX_PATH * 2;
    bool known = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return known ? path : L"";
}

// Whether a process runs from the program file `path`; one of the same name whose path
// cannot be read counts, so that a check for "not started" never passes by mistake.
bool RunsFrom(const std::wstring& path) {
    std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Without a process list nothing can be ruled out, so the answer is the cautious one here too.
    if (snapshot == INVALID_HANDLE_VALUE) return true;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name.c_str()) != 0) continue;
        std::wstring image = ImagePathOf(entry.th32ProcessID);
        found = image.empty() || _wcsicmp(image.c_str(), path.c_str()) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

// Programs started from the folder (a new main program that an updater started, say) would keep
// their files, and so the folder, from going.
void EndProgramsUnder(const std::wstring& folder) {
    // The backslash keeps sibling folders apart: without it, ending the programs in "x-7-1" would
    // also end those in "x-7-10".
    const std::wstring prefix = folder + L"\\";
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::wstring image = ImagePathOf(entry.th32ProcessID);
        // An unknown path is empty, so shorter than the prefix: no process is ended on a guess.
        if (image.size() <= prefix.size() || _wcsnicmp(image.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!process) continue;
        TerminateProcess(process, 1);
        // TerminateProcess only starts the ending, and the program file cannot be deleted until
        // the process is gone. The wait needs the SYNCHRONIZE right asked for above.
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

}  // namespace

HWND FindTopLevel(DWORD pid, const wchar_t* windowClass, const wchar_t* title, HWND except) {
    Search s{pid, windowClass, title, except};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

ProgramFolder::ProgramFolder(const std::wstring& name) {
    // A new name each time: a program that just ended may still hold its old folder for a moment.
    static unsigned serial = 0;
    // The process id keeps test programs that run side by side apart; the serial number does so
    // for the folders within one of them.
    std::wstring base = Widen(LUMORA_TEST_WORK_DIR) + L"\\" + name + L"-" +
                        std::to_wstring(GetCurrentProcessId()) + L"-";
    do {
        path_ = base + std::to_wstring(++serial);
        // Clears what an earlier run with the same process id left. If the folder will not go,
        // CreateDirectoryW fails on it and the loop tries the next number.
        RemoveTree(path_);
    } while (!CreateDirectoryW(path_.c_str(), nullptr) && serial < 1000);
    if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("cannot create program folder");
}

ProgramFolder::~ProgramFolder() {
    EndProgramsUnder(path_);
    RemoveTree(path_);
}

// The program directory is searched before the tests directory, so it wins when both hold the
// name. A file already in the folder under `asName` is replaced.
void ProgramFolder::AddBuiltProgram(const std::wstring& builtName, const std::wstring& asName) {
    for (const char* dir : {LUMORA_TEST_PROGRAM_DIR, LUMORA_TEST_TESTS_DIR}) {
        std::wstring from = Widen(dir) + L"\\" + builtName;
        if (CopyFileW(from.c_str(), File(asName).c_str(), FALSE)) return;
    }
    throw std::runtime_error("built program not found");
}

void ProgramFolder::AddStandIn(const std::wstring& asName) { AddBuiltProgram(L"standin.exe", asName); }

bool ProgramFolder::Started(const std::wstring& standInName) const {
    return Exists(standInName + L".started");
}

bool ProgramFolder::EverStarted(const std::wstring& standInName) const {
    // In this order: a stand-in that has ended by the first look recorded its start before.
    return RunsFrom(File(standInName)) || Started(standInName);
}

bool ProgramFolder::RunningNow(const std::wstring& name) const { return RunsFrom(File(name)); }

void ProgramFolder::WriteFile(const std::wstring& name, const std::string& bytes) const {
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write test file");
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ProgramFolder::ReadFile(const std::wstring& name) const {
    // Sharing writes and deletion lets this open a file that a running program still has open for
    // writing, provided that program shares reading.
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // A missing file reads like an empty one; Exists tells them apart.
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) data.append(buffer, got);
    CloseHandle(file);
    return data;
}

bool ProgramFolder::Exists(const std::wstring& name) const {
    return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

RunningProgram::RunningProgram(const std::wstring& exePath, const std::wstring& arguments) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Quoted, so that a space in the path does not split the program's name into arguments.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::wstring folder = exePath.substr(0, exePath.find_last_of(L'\\'));
    // Its own standard handles: under Wine a child otherwise shares the test's output pipe, and
    // CTest would wait for every program the test started (and theirs) to end.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, OPEN_EXISTING, 0, nullptr);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    // CreateProcessW may write into the command line, so it gets the string's own buffer, not
    // c_str(). Handle inheritance must be on for the child to receive the NUL handle.
    BOOL started = CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  folder.c_str(), &si, &process_);
    // Read before CloseHandle, which could replace the error.
    DWORD error = GetLastError();
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started)
        throw std::runtime_error("cannot start program under test (error " + std::to_string(error) + ")");
    pid_ = process_.dwProcessId;
}

// Runs only for a program that did start, as the constructor throws otherwise, so both handles are
// there to close.
RunningProgram::~RunningProgram() {
    if (Running()) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// A process handle is signalled once the process ends, so a wait of no length that times out means
// it still runs.
bool RunningProgram::Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

bool RunningProgram::WaitForExit(DWORD timeoutMs) const {
    return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

// Gives STILL_ACTIVE (259) while the program runs, so call WaitForExit first.
DWORD RunningProgram::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND RunningProgram::WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs, DWORD pollMs) const {
    return WaitFor(timeoutMs, [&] { return FindTopLevel(pid_, windowClass, nullptr); }, pollMs);
}

// "#32770" is the system's dialog class, which message boxes share with other dialogs; the title
// narrows the search.
HWND RunningProgram::WaitForMessageBox(const wchar_t* title, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return FindTopLevel(pid_, L"#32770", title); });
}

HWND RunningProgram::FindMessageBox() const { return FindTopLevel(pid_, L"#32770", nullptr); }

// Posts instead of sending, so the test does not block while the click is handled, even if that
// opens another box. Without a control of that id, the box gets the command the button would have
// sent it.
void PressButton(HWND box, int buttonId) {
    HWND button = GetDlgItem(box, buttonId);
    if (button) PostMessageW(button, BM_CLICK, 0, 0);
    else PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

std::wstring WindowText(HWND hwnd) {
    // One more for the terminating null, so a window without text still has a valid buffer and
    // gives an empty string.
    std::vector<wchar_t> buffer(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1);
    GetWindowTextW(hwnd, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

// Joins the texts of the box's Static children in sibling order with nothing between them, and
// leaves out the button captions.
std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (_wcsicmp(cls, L"Static") == 0) text += WindowText(child);
    }
    return text;
}

}  // namespace testsupport
