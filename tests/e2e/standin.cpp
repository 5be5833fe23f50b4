// Stands in for a program that a program under test starts: records that it was started by
// writing "<its own file name>.started" (holding its command line) beside itself, then exits.
// Started with "--stay" it keeps running until it is ended, as a running program would.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

bool AskedToStay() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return false;
    bool stay = count > 1 && std::wstring(args[1]) == L"--stay";
    LocalFree(args);
    return stay;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring marker = std::wstring(self) + L".started";
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::wstring commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, commandLine.data(), static_cast<DWORD>(commandLine.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    if (AskedToStay()) Sleep(INFINITE);
    return 0;
}
