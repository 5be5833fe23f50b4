// The swap of a checked, staged update into the program folder, as one transaction: every step
// is journalled first, each replaced file is copied into the backup folder before the staged one
// takes its place, and a failure at any step puts every file back as it was.
#pragma once
#include <string>
#include <vector>

#include "common/update_journal.h"
#include "common/update_layout.h"
#include "platform/file_moves.h"

namespace common {

class UpdateSwap {
public:
    explicit UpdateSwap(const std::wstring& programFolder);

    enum class Outcome { Installed, Undone, NotUndone };
    // Moves every file of the staging folder into the program folder, the main program last.
    // When a step fails, what was done is undone (NotUndone: not all of it yet, the journal
    // stays for the next start), and `failed` names the file at which it stopped, relative to
    // the program folder.
    Outcome Install(const std::string& version, std::wstring& failed);
    // The new version runs: the backup, the staging folder and the journal go. False when
    // something stays (a file still in use); the journal then stays as well, for a later start.
    bool Finish();
    // The previous version back, the last step first. False when some file could not be put
    // back; the journal then stays, and the next start carries on.
    bool Undo();

    // Opens the journal of a swap that was broken off.
    UpdateJournal::Found Resume();
    bool begun() const { return journal_.Has(kBegin); }
    bool installed() const { return journal_.Has(kInstalled) && !journal_.Has(kUndo); }
    // Nothing was moved yet: the journal, the backup and the staged files go.
    bool Discard();

    // Whether an undo had to move this process's own program file, which the new version had
    // replaced, back into the staging folder: the program folder's program is then the
    // previous one, and this process is not it.
    bool movedRunningProgram() const { return movedRunningProgram_; }

private:
    struct Entry {
        std::wstring relative;
        bool folder = false;
        bool replaces = false;  // a file: one of the same name was in the program folder
    };
    static constexpr char kBegin[] = "begin";
    static constexpr char kInstalled[] = "installed";
    static constexpr char kUndo[] = "undo";

    void PlanFromStaging();
    bool WritePlan(const std::string& version);
    bool ReadPlan();
    bool Place(const Entry& entry);
    bool TakeBack(const Entry& entry);
    bool MoveOwnProgramAside(const std::wstring& path, const std::wstring& aside);

    UpdateLayout layout_;
    platform::FileIdentity runningProgram_;  // taken before the swap can rename it
    UpdateJournal journal_;
    std::vector<Entry> plan_;
    bool movedRunningProgram_ = false;
};

}  // namespace common
