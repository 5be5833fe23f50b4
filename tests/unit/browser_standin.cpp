/*
 * Puts a copy of standin.exe at the browser's path, with a mode file beside it, and reads back the
 * command line a start leaves in the ".started" file. The original is renamed meanwhile. That
 * renamed file is the only sign that something must be restored, so a later run can recover from
 * it.
 */
#include "tests/unit/browser_standin.h"

#include <vector>

#include "lumora_test_settings.h"
#include "tests/support/wait_until.h"

namespace testsupport {
namespace {

const wchar_t kBrowser[] = L"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE";
const std::wstring kAside = std::wstring(kBrowser) + L".lumora-test-original";
const std::wstring kMode = std::wstring(kBrowser) + L".mode";
const std::wstring kStarted = std::wstring(kBrowser) + L".started";

std::wstring Wide(const char* text) {
    // The -1 counts the terminator too: "abc" needs 4 characters, and the resize leaves 3.
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(wide.size() - 1);
    return wide;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The whole file as UTF-16, or empty.
std::wstring ReadText(const std::wstring& path) {
    // Sharing everything lets this open succeed while the writer still has the file open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::vector<wchar_t> text(4096);
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &got, nullptr);
    CloseHandle(file);
    return std::wstring(text.data(), got / sizeof(wchar_t));
}

void PutBack() {
    if (!Exists(kAside)) return;
    DeleteFileW(kBrowser);
    MoveFileExW(kAside.c_str(), kBrowser, MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

BrowserStandIn::BrowserStandIn() {
    // The move below does not replace, so an original left aside by an interrupted run would make
    // it fail.
    PutBack();
    if (Exists(kBrowser) && !MoveFileExW(kBrowser, kAside.c_str(), 0)) return;
    const std::wstring standIn = Wide(LUMORA_TEST_TESTS_DIR) + L"\\standin.exe";
    if (!CopyFileW(standIn.c_str(), kBrowser, FALSE)) return;
    HANDLE mode = CreateFileW(kMode.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mode == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    const bool wrote = WriteFile(mode, "exit", 4, &written, nullptr) && written == 4;
    CloseHandle(mode);
    // Each earlier return leaves ready_ false, so a test can tell that the setup is incomplete.
    ready_ = wrote;
}

BrowserStandIn::~BrowserStandIn() {
    DeleteFileW(kStarted.c_str());
    DeleteFileW(kMode.c_str());
    DeleteFileW(kBrowser);
    PutBack();
}

// Call it before triggering a start, or AwaitCommandLine returns the previous record at once.
void BrowserStandIn::Forget() { DeleteFileW(kStarted.c_str()); }

std::wstring BrowserStandIn::AwaitCommandLine(DWORD timeoutMs) const {
    // The stand-in makes the record and writes it in one call: an empty one is not written yet.
    std::wstring line;
    WaitUntil(timeoutMs, [&] {
        line = ReadText(kStarted);
        return !line.empty();
    });
    return line;
}

}  // namespace testsupport
