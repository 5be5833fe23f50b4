#include "folders.h"

#include <windows.h>

#include <algorithm>

namespace platform::zip {
namespace {

// Folder names compare as Windows compares them.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// True when `inner` is `outer` or lies below it.
bool Within(const std::wstring& inner, const std::wstring& outer) {
    return inner.size() >= outer.size() && SameFolder(inner.substr(0, outer.size()), outer) &&
           (inner.size() == outer.size() || inner[outer.size()] == L'\\' || inner[outer.size()] == L'/');
}

}  // namespace

bool EntryFolders::Make(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder == lastMade_) return true;
    if (!CreateFolderTree(folder, &made_)) return false;
    lastMade_ = folder;
    return true;
}

void EntryFolders::Keep(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.empty() || !SameFolder(kept_.back(), folder)) kept_.push_back(folder);
}

void EntryFolders::TakeBackUnkept() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A folder is always made after the one around it, so the reverse order is innermost first.
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
        bool kept = std::any_of(kept_.begin(), kept_.end(), [&](const std::wstring& k) { return Within(k, *folder); });
        if (!kept) RemoveDirectoryW(folder->c_str());
    }
    made_.clear();
    lastMade_.clear();
}

}  // namespace platform::zip
