#include "process.h"

#include <windows.h>
#include <tlhelp32.h>

#include "handles.h"
#include "text.h"

namespace platform {

bool RunProgram(const std::string& commandLine, int showCommand) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION pi{};
    std::string buffer = commandLine;  // CreateProcessA may write into its command line
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

std::string QuotedPath(const std::string& path) { return "\"" + path + "\""; }

bool TerminateProcessByName(const std::string& exeName) {
    // Compared in UTF-16 so that letter case is ignored correctly next to Chinese characters.
    std::wstring wanted = WideFromAnsi(exeName);
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self || lstrcmpiW(entry.szExeFile, wanted.c_str()) != 0) continue;
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!process) return false;
        bool ended = TerminateProcess(process.get(), 0) != FALSE;
        if (ended) WaitForSingleObject(process.get(), 5000);  // so its files are free afterwards
        return ended;
    }
    return false;
}

}  // namespace platform
