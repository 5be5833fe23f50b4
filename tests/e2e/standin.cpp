// Stands in for a program that a program under test starts: records that it was started by
// writing "<its own file name>.started" (holding its command line) beside itself. Then:
//   "--stay"                   keeps running without a window until it is ended, as a running
//                              program that is about to be replaced;
//   "<file>.mode" says "exit"  ends at once, as a new program that fails at its start;
//   "<file>.mode" says "hide"  keeps running and never shows a window, as one that hangs;
//   "<file>.mode" says "other" shows a plain window of a class of its own, as a later release
//                              might, until it is ended;
//   otherwise                  shows a form window, as the main program does, until it is ended.
// Like the main program, it first settles an update of its folder, and says it is up once its
// window shows.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/update_recovery.h"

namespace {

bool AskedToStay() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return false;
    bool stay = count > 1 && std::wstring(args[1]) == L"--stay";
    LocalFree(args);
    return stay;
}

bool WriteWhole(const std::wstring& path, const void* bytes, DWORD size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, bytes, size, &written, nullptr);
    CloseHandle(file);
    return true;
}

std::string ReadMode(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char mode[16] = {};
    DWORD got = 0;
    ReadFile(file, mode, sizeof mode - 1, &got, nullptr);
    CloseHandle(file);
    return std::string(mode, got);
}

// By default the class the form runtime gives every program window.
int ShowWindowOfClass(const wchar_t* windowClass) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = windowClass;
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (window) common::ConfirmMainProgramUp();
    MSG msg;
    while (window && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring commandLine = GetCommandLineW();
    if (!WriteWhole(std::wstring(self) + L".started", commandLine.data(),
                    static_cast<DWORD>(commandLine.size() * sizeof(wchar_t))))
        return 1;
    std::string mode = ReadMode(std::wstring(self) + L".mode");
    if (AskedToStay()) Sleep(INFINITE);
    if (common::SettleUpdateAtMainStart()) return 0;
    if (mode == "hide") Sleep(INFINITE);
    if (mode == "exit") return 0;
    return ShowWindowOfClass(mode == "other" ? L"StandInOther" : L"LumoraForm");
}
