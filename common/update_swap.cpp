#include "common/update_swap.h"

#include <windows.h>

#include <algorithm>

#include "common/journal_records.h"
#include "common/power_cut.h"
#include "platform/folder_tree.h"

namespace common {
namespace {

constexpr char kBegin[] = "begin";
constexpr char kInstalled[] = "installed";
constexpr char kStart[] = "start";
constexpr char kConfirmed[] = "confirmed";
constexpr char kUndo[] = "undo";
// An installed version started this many times without coming up is taken back.
constexpr int kStartsBeforeUndo = 2;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::wstring FullPath(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return full;
}

// A name read back from the journal, as Windows will resolve it, must stay below the folder:
// the journal sits in a folder that others may be able to write.
bool StaysInside(const std::wstring& folder, const std::wstring& relative) {
    const std::wstring root = FullPath(folder) + L"\\";
    const std::wstring full = FullPath(folder + L"\\" + relative);
    return full.size() > root.size() && platform::SameName(full.substr(0, root.size()), root) &&
           platform::SameName(full.substr(root.size()), relative);
}

// Every file step of a swap passes here first, so that a test can cut the power between any two.
template <typename Operation>
bool FileStep(Operation operation) {
    PassPowerCutPoint(PowerCutPoint::FileStep);
    return operation();
}

bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) {
    return FileStep([&] { return platform::CreateFolderTree(platform::ParentFolder(to)); }) &&
           FileStep([&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE; });
}

}  // namespace

UpdateSwap::UpdateSwap(const std::wstring& programFolder)
    : layout_(programFolder), runningProgram_(platform::IdentityOf(platform::RunningProgramPath())) {}

UpdateSwap::Entry UpdateSwap::Aside(Kind kind, const std::wstring& relative) {
    Entry entry;
    entry.kind = kind;
    entry.relative = relative;
    return entry;
}

void UpdateSwap::Plan(StagedUpdate& update) {
    plan_.clear();
    std::vector<Entry> mainProgram;
    for (CheckedFile& file : update.files) {
        // The folders the swap makes, outermost first, so an undo removes them innermost first.
        for (size_t slash = file.relative.find(L'\\'); slash != std::wstring::npos;
             slash = file.relative.find(L'\\', slash + 1)) {
            std::wstring folder = file.relative.substr(0, slash);
            bool planned = std::any_of(plan_.begin(), plan_.end(), [&](const Entry& e) {
                return e.kind == Kind::Folder && platform::SameName(e.relative, folder);
            });
            if (!planned && !platform::IsFolder(layout_.In(folder))) plan_.push_back(Aside(Kind::Folder, folder));
        }
        Entry entry{Kind::File, file.relative, platform::IsFile(layout_.In(file.relative)), file.identity,
                    std::move(file.hold)};
        // Last, so a start during the swap runs the previous program, which undoes it whole.
        (platform::SameName(entry.relative, kMainProgramFile) ? mainProgram : plan_).push_back(entry);
    }
    for (const std::wstring& dropped : update.dropped)
        if (platform::IsFile(layout_.In(dropped))) plan_.push_back(Aside(Kind::Drop, dropped));
    plan_.insert(plan_.end(), mainProgram.begin(), mainProgram.end());
}

bool UpdateSwap::WritePlan(const std::string& version) {
    if (!journal_.Append("update " + version)) return false;
    for (const Entry& entry : plan_) {
        std::string record = entry.kind == Kind::Folder ? "folder "
                             : entry.kind == Kind::Drop ? "drop "
                             : entry.replaces           ? "file 1 "
                                                        : "file 0 ";
        if (!journal_.Append(record + Utf8(entry.relative))) return false;
    }
    return journal_.Append(kBegin);
}

bool UpdateSwap::ReadPlan() {
    plan_.clear();
    for (const std::string& record : journal_.records()) {
        PlanRecord parsed;
        RecordKind kind = ParsePlanRecord(record, parsed);
        if (kind == RecordKind::Other) continue;
        Entry entry;
        entry.kind = parsed.kind == PlanRecord::Kind::Folder ? Kind::Folder
                     : parsed.kind == PlanRecord::Kind::Drop ? Kind::Drop
                                                             : Kind::File;
        entry.replaces = parsed.replaces;
        entry.relative = FromUtf8(parsed.relative);
        if (kind == RecordKind::UnsafePlan || entry.relative.empty() || !StaysInside(layout_.folder, entry.relative))
            return false;
        plan_.push_back(entry);
    }
    return true;
}

void UpdateSwap::ReleaseHolds() {
    for (Entry& entry : plan_) entry.hold.reset();
}

UpdateSwap::Outcome UpdateSwap::Install(StagedUpdate update, std::wstring& failed) {
    failed = L"update.journal";
    // The journal first: when one is there, an earlier swap is not settled, and its backup is
    // all that is left of the previous version.
    if (!journal_.Create(layout_.journal)) return Outcome::Undone;
    Plan(update);
    // Whatever lies in the backup folder now is no backup of ours.
    if (!platform::MakeFolderAnew(layout_.backup)) {
        ReleaseHolds();
        return Discard() ? Outcome::Undone : Outcome::NotUndone;
    }
    bool placed = WritePlan(update.version);
    for (size_t i = 0; placed && i < plan_.size(); ++i) {
        if (plan_[i].kind == Kind::Folder) continue;
        placed = journal_.Append("place " + std::to_string(i)) && Place(plan_[i]);
        if (!placed) failed = plan_[i].relative;
    }
    ReleaseHolds();
    if (placed && journal_.Append(kInstalled)) return Outcome::Installed;
    return Undo() ? Outcome::Undone : Outcome::NotUndone;
}

bool UpdateSwap::Place(Entry& entry) {
    const std::wstring staged = layout_.staging + L"\\" + entry.relative;
    const std::wstring target = layout_.In(entry.relative);
    const std::wstring backup = layout_.backup + L"\\" + entry.relative;
    // This swap backs each file up once, right here: one there already was planted (a name
    // that aliases the backup folder), and an undo would install it.
    if (platform::IsFile(backup) || platform::IsFolder(backup)) return false;
    if (entry.kind == Kind::Drop) return MoveWithoutReplacing(target, backup);
    if (entry.replaces) {
        // A running program can be renamed but not replaced or copied over: this process's
        // own file moves aside whole; every other file is copied, so its name never goes
        // missing (a start in between finds the previous program).
        bool backedUp = platform::IdentityOf(target) == runningProgram_
                            ? MoveWithoutReplacing(target, backup)
                            : FileStep([&] { return platform::CreateFolderTree(platform::ParentFolder(backup)); }) &&
                                  FileStep([&] { return platform::CopyDurably(target, backup); });
        if (!backedUp) return false;
    }
    if (!FileStep([&] { return platform::CreateFolderTree(platform::ParentFolder(target)); }) ||
        !FileStep([&] { return platform::MoveReplacing(staged, target); }))
        return false;
    // In place: from here on it is an installed file, which an undo must be free to replace.
    entry.hold.reset();
    // What came in is what was checked, not a file put in its place meanwhile.
    return !entry.identity.known || platform::IdentityOf(target) == entry.identity;
}

// Puts one entry back, from whatever point its Place reached: each case below is one such point.
bool UpdateSwap::TakeBack(const Entry& entry) {
    const std::wstring staged = layout_.staging + L"\\" + entry.relative;
    const std::wstring target = layout_.In(entry.relative);
    const std::wstring backup = layout_.backup + L"\\" + entry.relative;
    const bool backedUp = platform::IsFile(backup);
    switch (entry.kind) {
    case Kind::Folder:
        FileStep([&] { return RemoveDirectoryW(target.c_str()) != FALSE; });  // only when empty
        return true;
    case Kind::Drop:
        // Set aside, or never: a file of the previous version is either in the backup or in place.
        return !backedUp || FileStep([&] { return platform::MoveReplacing(backup, target); });
    case Kind::File: break;
    }
    if (platform::IsFile(staged)) {
        // Never placed. Its backup copy, if made, is a copy: the previous file is still in place,
        // unless this process's own file had moved aside whole.
        if (!backedUp) return true;
        return platform::IsFile(target) ? FileStep([&] { return platform::RemoveFileAt(backup); })
                                        : MoveWithoutReplacing(backup, target);
    }
    // Placed (or its previous file already back): the new file goes, the backup returns.
    if (!backedUp && (entry.replaces || !platform::IsFile(target))) return true;  // back already
    if (platform::IdentityOf(target) == runningProgram_ && !MoveOwnProgramAside(target, staged)) return false;
    if (backedUp) return FileStep([&] { return platform::MoveReplacing(backup, target); });
    return FileStep([&] { return platform::RemoveFileAt(target); });
}

bool UpdateSwap::MoveOwnProgramAside(const std::wstring& path, const std::wstring& aside) {
    if (!MoveWithoutReplacing(path, aside)) return false;
    movedRunningProgram_ = true;
    return true;
}

bool UpdateSwap::Undo() {
    if (state() == SwapState::Staging) return Discard();
    // From here on a broken-off run is undone, even one that had placed every file.
    if (!journal_.Has(kUndo) && !journal_.Append(kUndo)) return false;
    bool all = true;
    for (auto entry = plan_.rbegin(); entry != plan_.rend(); ++entry) all = TakeBack(*entry) && all;
    if (!all) return false;
    FileStep([&] { return platform::RemoveTree(layout_.backup); });
    FileStep([&] { return platform::RemoveTree(layout_.staging); });
    return FileStep([&] { return journal_.Remove(); });
}

bool UpdateSwap::Confirm() { return state() == SwapState::Confirmed || journal_.Append(kConfirmed); }

bool UpdateSwap::CountStart() { return journal_.Append(kStart); }

int UpdateSwap::starts() const {
    const auto& records = journal_.records();
    return static_cast<int>(std::count(records.begin(), records.end(), kStart));
}

bool UpdateSwap::Finish() {
    // Only once the new program was seen: until then the backup is the way back.
    if (state() != SwapState::Confirmed) return false;
    bool clean = FileStep([&] { return platform::RemoveTree(layout_.backup); });
    clean = FileStep([&] { return platform::RemoveTree(layout_.staging); }) && clean;
    return clean && FileStep([&] { return journal_.Remove(); });
}

bool UpdateSwap::Discard() {
    FileStep([&] { return platform::RemoveTree(layout_.backup); });
    FileStep([&] { return platform::RemoveTree(layout_.staging); });
    return FileStep([&] { return journal_.Remove(); });
}

UpdateJournal::Found UpdateSwap::Resume() {
    UpdateJournal::Found found = journal_.Open(layout_.journal);
    // A plan naming a place outside the program folder is none of ours: nothing is touched.
    if (found == UpdateJournal::Found::Opened && !ReadPlan()) return UpdateJournal::Found::Unreadable;
    return found;
}

std::string UpdateSwap::version() const {
    for (const std::string& record : journal_.records())
        if (record.rfind("update ", 0) == 0) return record.substr(7);
    return {};
}

SwapState UpdateSwap::state() const {
    if (!journal_.open()) return SwapState::None;
    if (journal_.Has(kUndo)) return SwapState::Undoing;
    if (journal_.Has(kConfirmed)) return SwapState::Confirmed;
    if (journal_.Has(kInstalled)) return starts() >= kStartsBeforeUndo ? SwapState::Rejected : SwapState::Installed;
    if (journal_.Has(kBegin)) return SwapState::Placing;
    return SwapState::Staging;
}

}  // namespace common
