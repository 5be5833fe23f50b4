#include "common/update_lock.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/folded_name.h"

namespace common {
namespace {

// Named after the folder as the file system compares names, so two spellings of one folder
// share a lock. The session's namespace: a program folder is one user's in practice, and the
// journal file keeps out anyone else while a swap runs.
std::wstring FolderObjectName(const wchar_t* kind, const std::wstring& programFolder) {
    wchar_t full[32768];
    DWORD n = GetFullPathNameW(programFolder.c_str(), 32768, full, nullptr);
    std::wstring folder = n > 0 && n < 32768 ? std::wstring(full, n) : programFolder;
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    folder = platform::FoldedName(std::move(folder));
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the UTF-16 units
    for (wchar_t c : folder) hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    swprintf(name, 64, L"Local\\Lumora%ls-%016llx", kind, static_cast<unsigned long long>(hash));
    return name;
}

DWORD WINAPI TakeAndRelease(void* param) {
    auto* lock = static_cast<UpdateLock*>(param);
    bool taken = lock->Take();
    lock->Release();
    return taken ? 1 : 0;
}

}  // namespace

UpdateLock::UpdateLock(const std::wstring& programFolder)
    : mutex_(CreateMutexW(nullptr, FALSE, FolderObjectName(L"Update", programFolder).c_str())) {}

UpdateLock::~UpdateLock() { Release(); }

bool UpdateLock::Take(unsigned waitMs) {
    if (held_) return true;
    if (!mutex_) return false;
    DWORD result = WaitForSingleObject(mutex_.get(), waitMs);
    // Abandoned: its holder died; whatever it left, the journal tells.
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return held_;
}

void UpdateLock::Release() {
    if (held_) ReleaseMutex(mutex_.get());
    held_ = false;
}

std::wstring MainProgramUpEventName(const std::wstring& programFolder) {
    return FolderObjectName(L"Up", programFolder);
}

bool UpdateUnderWay(const std::wstring& programFolder) {
    UpdateLock lock(programFolder);
    // A mutex is owned by a thread, which may take it again at will: this thread's own hold
    // must count as well, so another thread asks.
    platform::UniqueHandle asker(CreateThread(nullptr, 0, TakeAndRelease, &lock, 0, nullptr));
    if (!asker) return false;
    WaitForSingleObject(asker.get(), INFINITE);
    DWORD taken = 0;
    GetExitCodeThread(asker.get(), &taken);
    return taken == 0;
}

}  // namespace common
