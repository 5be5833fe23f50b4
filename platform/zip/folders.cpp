#include "folders.h"

#include <windows.h>

#include <algorithm>

namespace platform::zip {
namespace {

// True when `inner` is `outer` or lies below it.
bool Within(const std::wstring& inner, const std::wstring& outer) {
    return inner.size() >= outer.size() && SameName(inner.substr(0, outer.size()), outer) &&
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
    if (kept_.empty() || !SameName(kept_.back(), folder)) kept_.push_back(folder);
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
