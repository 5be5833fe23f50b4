// The swap of a checked, staged update into the program folder, as one transaction: every step
// is journalled first, each replaced or dropped file goes into the backup folder before the
// staged one takes its place, and a failure at any step puts every file back as it was. The
// backup stays until the new program has been seen running ("confirmed").
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/update_journal.h"
#include "common/update_layout.h"
#include "platform/file_moves.h"
#include "platform/locked_file.h"

namespace common {

// A staged file as the package check saw it: the swap moves exactly this file, or nothing.
struct CheckedFile {
    std::wstring relative;             // below the staging folder, "\\"-separated
    platform::FileIdentity identity;   // of the file that was checked
    // Keeps the file from being written until the swap has moved it; none in tests that stage
    // files by hand.
    std::shared_ptr<platform::LockedFile> hold;
};

struct StagedUpdate {
    std::string version;
    std::vector<CheckedFile> files;
    // Files of the installed release that the new one no longer has: set aside with the backup.
    std::vector<std::wstring> dropped;
};

// Where a swap stands, as its journal tells.
enum class SwapState {
    None,       // no journal
    Staging,    // planned, nothing moved yet
    Placing,    // files are being moved in
    Installed,  // every file is in place; the new program has not been seen running yet
    Rejected,   // installed, but started twice without coming up: to be undone
    Confirmed,  // the new program came up: only the backup and the journal are left to remove
    Undoing,    // the previous version is being put back
};

class UpdateSwap {
public:
    explicit UpdateSwap(const std::wstring& programFolder);

    enum class Outcome { Installed, Undone, NotUndone };
    // Moves every checked file into the program folder, the main program last, and sets the
    // dropped ones aside. When a step fails (also when a staged file is not the one checked),
    // what was done is undone (NotUndone: not all of it yet, the journal stays for the next
    // start), and `failed` names the file at which it stopped, relative to the program folder.
    // Nothing is touched when a journal is there already.
    // The holds of `update` are the swap's from here on: each goes once its file is in place,
    // all of them before an undo, which must move the files they hold.
    Outcome Install(StagedUpdate update, std::wstring& failed);
    // The new program runs: from here on the swap is finished, never undone.
    bool Confirm();
    // A start of the installed, unconfirmed version: counted, so that one that never comes up
    // is undone at a later start.
    bool CountStart();
    // A confirmed swap's backup, staging folder and journal go. False when something stays (a
    // file still in use); the journal then stays as well, for a later start.
    bool Finish();
    // The previous version back, the last step first. False when some file could not be put
    // back; the journal then stays, and the next start carries on.
    bool Undo();

    // Opens the journal of a swap that was broken off.
    UpdateJournal::Found Resume();
    SwapState state() const;
    // The version the swap installs, as its journal names it.
    std::string version() const;
    // Nothing was moved yet: the journal, the backup and the staged files go.
    bool Discard();

    // Whether an undo had to move this process's own program file, which the new version had
    // replaced, back into the staging folder: the program folder's program is then the
    // previous one, and this process is not it.
    bool movedRunningProgram() const { return movedRunningProgram_; }

private:
    enum class Kind { Folder, File, Drop };
    struct Entry {
        Kind kind = Kind::File;
        std::wstring relative;
        bool replaces = false;  // a file: one of the same name was in the program folder
        platform::FileIdentity identity;  // a file being installed: the checked one
        std::shared_ptr<platform::LockedFile> hold;
    };

    // A folder the swap makes or a file it sets aside: an entry that moves no checked file.
    static Entry Aside(Kind kind, const std::wstring& relative);
    void Plan(StagedUpdate& update);
    void ReleaseHolds();
    bool WritePlan(const std::string& version);
    bool ReadPlan();
    bool Place(Entry& entry);
    bool TakeBack(const Entry& entry);
    bool MoveOwnProgramAside(const std::wstring& path, const std::wstring& aside);
    int starts() const;

    UpdateLayout layout_;
    platform::FileIdentity runningProgram_;  // taken before the swap can rename it
    UpdateJournal journal_;
    std::vector<Entry> plan_;
    bool movedRunningProgram_ = false;
};

}  // namespace common
