#include "common/update_swap.h"

#include <windows.h>

#include <algorithm>

#include "platform/folder_tree.h"

namespace common {
namespace {

// Journal records are UTF-8, so every file name survives whatever the ANSI code page.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// A name that stays inside the program folder: the plan is read back from a file on disk.
bool SafeRelative(const std::wstring& relative) {
    if (relative.empty() || relative[0] == L'\\' || relative.find(L':') != std::wstring::npos) return false;
    for (size_t start = 0; start <= relative.size();) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        std::wstring part = relative.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..") return false;
        start = end + 1;
    }
    return true;
}

bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) {
    return platform::CreateFolderTree(platform::ParentFolder(to)) &&
           MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace

UpdateSwap::UpdateSwap(const std::wstring& programFolder)
    : layout_(programFolder), runningProgram_(platform::IdentityOf(platform::RunningProgramPath())) {}

void UpdateSwap::PlanFromStaging() {
    plan_.clear();
    std::vector<Entry> mainProgram;
    for (const platform::TreeEntry& staged : platform::ListTree(layout_.staging)) {
        Entry entry{staged.relative, staged.folder, false};
        const std::wstring target = layout_.In(staged.relative);
        if (entry.folder) {
            if (!platform::IsFolder(target)) plan_.push_back(entry);  // only folders the swap makes
            continue;
        }
        entry.replaces = platform::IsFile(target);
        // Last, so a start during the swap runs the previous program, which undoes it whole.
        (platform::SameName(entry.relative, kMainProgramFile) ? mainProgram : plan_).push_back(entry);
    }
    plan_.insert(plan_.end(), mainProgram.begin(), mainProgram.end());
}

bool UpdateSwap::WritePlan(const std::string& version) {
    if (!journal_.Append("update " + version)) return false;
    for (const Entry& entry : plan_) {
        std::string record = entry.folder ? "folder " : entry.replaces ? "file 1 " : "file 0 ";
        if (!journal_.Append(record + Utf8(entry.relative))) return false;
    }
    return journal_.Append(kBegin);
}

bool UpdateSwap::ReadPlan() {
    plan_.clear();
    for (const std::string& record : journal_.records()) {
        Entry entry;
        if (record.rfind("folder ", 0) == 0) {
            entry.folder = true;
            entry.relative = FromUtf8(record.substr(7));
        } else if (record.rfind("file ", 0) == 0 && record.size() > 7) {
            entry.replaces = record[5] == '1';
            entry.relative = FromUtf8(record.substr(7));
        } else {
            continue;
        }
        if (!SafeRelative(entry.relative)) return false;
        plan_.push_back(entry);
    }
    return true;
}

UpdateSwap::Outcome UpdateSwap::Install(const std::string& version, std::wstring& failed) {
    PlanFromStaging();
    failed = L"update.journal";
    // A backup folder with files in it would be taken for this swap's own backups.
    if (!platform::MakeFolderAnew(layout_.backup) || !journal_.Create(layout_.journal)) return Outcome::Undone;
    bool placed = WritePlan(version);
    for (size_t i = 0; placed && i < plan_.size(); ++i) {
        if (plan_[i].folder) continue;
        placed = journal_.Append("place " + std::to_string(i)) && Place(plan_[i]);
        if (!placed) failed = plan_[i].relative;
    }
    if (placed && journal_.Append(kInstalled)) return Outcome::Installed;
    return Undo() ? Outcome::Undone : Outcome::NotUndone;
}

bool UpdateSwap::Place(const Entry& entry) {
    const std::wstring staged = layout_.staging + L"\\" + entry.relative;
    const std::wstring target = layout_.In(entry.relative);
    const std::wstring backup = layout_.backup + L"\\" + entry.relative;
    if (!platform::IsFile(staged)) return false;  // gone since it was checked
    if (entry.replaces && !platform::IsFile(backup)) {
        // A running program can be renamed but not replaced or copied over: this process's
        // own file moves aside whole; every other file is copied, so its name never goes
        // missing (a start in between finds the previous program).
        bool backedUp = platform::IdentityOf(target) == runningProgram_
                            ? MoveWithoutReplacing(target, backup)
                            : platform::CreateFolderTree(platform::ParentFolder(backup)) &&
                                  platform::CopyDurably(target, backup);
        if (!backedUp) return false;
    }
    return platform::CreateFolderTree(platform::ParentFolder(target)) && platform::MoveReplacing(staged, target);
}

bool UpdateSwap::TakeBack(const Entry& entry) {
    const std::wstring staged = layout_.staging + L"\\" + entry.relative;
    const std::wstring target = layout_.In(entry.relative);
    const std::wstring backup = layout_.backup + L"\\" + entry.relative;
    if (entry.folder) {
        RemoveDirectoryW(target.c_str());  // only when empty: nothing of the user's goes
        return true;
    }
    if (platform::IsFile(staged)) {  // never placed; perhaps backed up
        if (!platform::IsFile(backup)) return true;
        return platform::IsFile(target) ? platform::RemoveFileAt(backup) : MoveWithoutReplacing(backup, target);
    }
    if (!platform::IsFile(backup) && (entry.replaces || !platform::IsFile(target))) return true;  // back already
    if (platform::IdentityOf(target) == runningProgram_ && !MoveOwnProgramAside(target, staged)) return false;
    if (platform::IsFile(backup)) return platform::MoveReplacing(backup, target);
    return platform::RemoveFileAt(target);
}

bool UpdateSwap::MoveOwnProgramAside(const std::wstring& path, const std::wstring& aside) {
    if (!MoveWithoutReplacing(path, aside)) return false;
    movedRunningProgram_ = true;
    return true;
}

bool UpdateSwap::Undo() {
    // Without a journal on disk nothing was moved yet.
    if (!begun()) return Discard();
    // From here on a broken-off run is undone, even one that had placed every file.
    if (!journal_.Has(kUndo) && !journal_.Append(kUndo)) return false;
    bool all = true;
    for (auto entry = plan_.rbegin(); entry != plan_.rend(); ++entry) all = TakeBack(*entry) && all;
    if (!all) return false;
    platform::RemoveTree(layout_.backup);
    platform::RemoveTree(layout_.staging);
    return journal_.Remove();
}

bool UpdateSwap::Finish() {
    bool clean = platform::RemoveTree(layout_.backup);
    clean = platform::RemoveTree(layout_.staging) && clean;
    return clean && journal_.Remove();
}

bool UpdateSwap::Discard() {
    platform::RemoveTree(layout_.backup);
    platform::RemoveTree(layout_.staging);
    return journal_.Remove();
}

UpdateJournal::Found UpdateSwap::Resume() {
    UpdateJournal::Found found = journal_.Open(layout_.journal);
    // A plan naming a place outside the program folder is none of ours: nothing is touched.
    if (found == UpdateJournal::Found::Opened && !ReadPlan()) return UpdateJournal::Found::Unreadable;
    return found;
}

}  // namespace common
