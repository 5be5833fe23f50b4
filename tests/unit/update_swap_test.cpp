// The swap of a staged update into a program folder, on real files: what it moves, what it
// undoes, and what the next start makes of a swap broken off at any journal record.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/power_cut.h"
#include "common/update_lock.h"
#include "common/update_layout.h"
#include "common/update_recovery.h"
#include "common/update_swap.h"
#include "platform/folder_tree.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "lumora_test_settings.h"
#include "tests/support/program_runner.h"
#include "tests/support/staged_update.h"
#include "tests/support/wait_until.h"

using testsupport::ProgramFolder;

namespace {

using Tree = std::map<std::wstring, std::string>;  // relative path -> bytes

const wchar_t kMain[] = L"Lumora影视.exe";
const wchar_t kUpdater[] = L"Pirvex.exe";

// What is in the program folder, the staging folder left out.
Tree Snapshot(const ProgramFolder& folder) {
    Tree tree;
    for (const platform::TreeEntry& entry : platform::ListTree(folder.path())) {
        if (entry.relative == L"update" || entry.relative.rfind(L"update\\", 0) == 0) continue;
        tree[entry.folder ? entry.relative + L"\\" : entry.relative] = entry.folder ? "" : folder.ReadFile(entry.relative);
    }
    return tree;
}

std::string Show(const Tree& tree) {
    std::string text;
    for (const auto& [name, bytes] : tree) text += platform::AnsiFromWide(name) + " (" + std::to_string(bytes.size()) + ") ";
    return text;
}

// What no package may bring, at any letter case: the swap's folders and journal, the package and
// its resume record, the new one too. Names that only begin or end alike may come.
TEST(UpdateLayout, ReservesTheUpdatesOwnNamesAtAnyLetterCase) {
    struct Case { const wchar_t* name; bool reserved; } cases[] = {
        {L"update", true},
        {L"UPDATE.BACKUP", true},
        {L"Update.Journal", true},
        {L"Lumora影视升级程序.exe", true},
        {L"LUMORA影视升级程序.EXE", true},
        {L"lumora影视升级程序.exe.RESUME", true},
        {L"Lumora影视升级程序.exe.resume.NEW", true},
        {L"Lumora影视升级程序", false},
        {L"Lumora影视升级程序.exe.res", false},
        {L"old Lumora影视升级程序.exe", false},
        {L"Lumora影视.exe", false},
        {L"updates", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::UpdateLayout::IsReservedName(c.name), c.reserved) << platform::AnsiFromWide(c.name);
}

class UpdateSwapTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<ProgramFolder>(L"swap");
        // The installed version, with a file the package does not hold, which stays.
        Put(kMain, "old main");
        Put(kUpdater, "old updater");
        Put(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
        Put(L"skin\\old.txt", "old skin");
        Put(L"notes.txt", "the user's own");
        before = Snapshot(*folder);
        // The staged new version: replacements, a new file in a new folder, a new file beside.
        Stage(kMain, "new main");
        Stage(kUpdater, "new updater");
        Stage(L"config.ini", "[Lumora影视]\r\n版本号=3.20\r\n");
        Stage(L"skin\\old.txt", "new skin");
        Stage(L"plugins\\codec\\codec.dll", "new codec");
        Stage(L"atl.dll", "new library");
        after = before;
        for (const auto& [name, bytes] : staged) after[name] = bytes;
        after[L"plugins\\"] = after[L"plugins\\codec\\"] = "";
    }

    void Put(const std::wstring& name, const std::string& bytes) {
        platform::CreateFolderTree(platform::ParentFolder(folder->File(name)));
        folder->WriteFile(name, bytes);
    }
    void Stage(const std::wstring& name, const std::string& bytes) {
        Put(L"update\\" + name, bytes);
        staged[name] = bytes;
    }
    common::UpdateSwap::Outcome Install(common::UpdateSwap& swap, std::wstring& failed,
                                        std::vector<std::wstring> dropped = {}) {
        common::StagedUpdate update = testsupport::StagedUpdateIn(folder->path(), "3.20");
        update.dropped = std::move(dropped);
        return swap.Install(update, failed);
    }
    bool Leftovers() const {
        return folder->Exists(L"update.backup") || folder->Exists(L"update.journal");
    }
    void ExpectVersion(const Tree& expected, const char* which) const {
        Tree now = Snapshot(*folder);
        EXPECT_EQ(now, expected) << "not " << which << " version: " << Show(now);
        EXPECT_FALSE(Leftovers());
    }

    std::unique_ptr<ProgramFolder> folder;
    Tree before, after, staged;
};

TEST_F(UpdateSwapTest, InstallsEveryStagedFileAndKeepsTheBackupUntilConfirmed) {
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(Install(swap, failed), common::UpdateSwap::Outcome::Installed);
    EXPECT_EQ(Snapshot(*folder).erase(L"update.journal"), 1u);
    EXPECT_EQ(folder->ReadFile(L"update.backup\\Lumora影视.exe"), "old main") << "the previous version is kept";
    EXPECT_FALSE(swap.Finish()) << "finished before the new program was seen";
    EXPECT_EQ(swap.state(), common::SwapState::Installed);
    ASSERT_TRUE(swap.Confirm());
    ASSERT_TRUE(swap.Finish());
    ExpectVersion(after, "the new");
    EXPECT_FALSE(folder->Exists(L"update"));
}

TEST_F(UpdateSwapTest, UndoAfterTheNewProgramFailedPutsThePreviousVersionBackByteForByte) {
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(Install(swap, failed), common::UpdateSwap::Outcome::Installed);
    ASSERT_TRUE(swap.Undo());
    ExpectVersion(before, "the previous");
}

TEST_F(UpdateSwapTest, AFileHeldOpenByAnotherProgramUndoesEverythingAndIsNamed) {
    for (const wchar_t* held : {L"skin\\old.txt", kMain}) {
        SCOPED_TRACE(platform::AnsiFromWide(held));
        SetUp();
        // Opened without delete sharing, as a program that has it loaded or open would.
        platform::UniqueHandle holder(CreateFileW(folder->File(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        std::wstring failed;
        common::UpdateSwap swap(folder->path());
        EXPECT_EQ(Install(swap, failed), common::UpdateSwap::Outcome::Undone);
        EXPECT_EQ(failed, held);
        holder.reset();
        ExpectVersion(before, "the previous");
    }
}

// An undo that cannot put one file back leaves its journal and backup; the next swap must
// neither wipe that backup nor go ahead, and a later recovery still brings the previous
// version back whole.
TEST_F(UpdateSwapTest, ASwapThatCouldNotBeUndoneKeepsItsBackupFromTheNextOne) {
    {
        common::UpdateSwap swap(folder->path());
        std::wstring failed;
        ASSERT_EQ(Install(swap, failed), common::UpdateSwap::Outcome::Installed);
        // The new skin file is held without delete sharing: the undo cannot replace it.
        platform::UniqueHandle holder(CreateFileW(folder->File(L"skin\\old.txt").c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        ASSERT_FALSE(swap.Undo());
    }
    ASSERT_TRUE(folder->Exists(L"update.journal"));
    const std::string backedUp = folder->ReadFile(L"update.backup\\skin\\old.txt");
    ASSERT_EQ(backedUp, "old skin");
    common::UpdateSwap next(folder->path());
    std::wstring failed;
    EXPECT_EQ(Install(next, failed), common::UpdateSwap::Outcome::Undone);
    EXPECT_EQ(failed, L"update.journal");
    EXPECT_EQ(folder->ReadFile(L"update.backup\\skin\\old.txt"), backedUp) << "the only copy of the previous file";
    common::UpdateSwap recovery(folder->path());
    EXPECT_EQ(common::RecoverInterruptedUpdate(recovery), common::Recovery::Undone);
    ExpectVersion(before, "the previous");
}

// Only one process at a time works on a folder's update; this thread's own hold counts too.
TEST_F(UpdateSwapTest, TheFoldersLockKeepsASecondUpdateOut) {
    EXPECT_FALSE(common::UpdateUnderWay(folder->path()));
    common::UpdateLock lock(folder->path());
    ASSERT_TRUE(lock.Take());
    EXPECT_TRUE(common::UpdateUnderWay(folder->path()));
    EXPECT_TRUE(common::UpdateUnderWay(folder->path() + L"\\")) << "the same folder, spelt otherwise";
    EXPECT_FALSE(common::UpdateUnderWay(folder->path() + L"\\skin")) << "another folder";
    lock.Release();
    EXPECT_FALSE(common::UpdateUnderWay(folder->path()));
}

// What is swapped in is the file that was checked: one put in its place afterwards, with the
// same name, is not moved in.
TEST_F(UpdateSwapTest, AStagedFileReplacedAfterTheCheckIsNotSwappedIn) {
    common::StagedUpdate checked = testsupport::StagedUpdateIn(folder->path(), "3.20");
    // Moved away rather than deleted, so the new file cannot reuse its number on the volume.
    ASSERT_TRUE(MoveFileW(folder->File(L"update\\atl.dll").c_str(), folder->File(L"update\\moved.dll").c_str()));
    Stage(L"atl.dll", "planted library");
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    EXPECT_EQ(swap.Install(checked, failed), common::UpdateSwap::Outcome::Undone);
    EXPECT_EQ(failed, L"atl.dll");
    ExpectVersion(before, "the previous");
}

// The installed release's files that the new one no longer has go with the swap, and come
// back with an undo.
TEST_F(UpdateSwapTest, FilesTheNewReleaseDropsGoAndComeBackWithAnUndo) {
    Tree without = after;
    without.erase(L"notes.txt");
    {
        common::UpdateSwap swap(folder->path());
        std::wstring failed;
        ASSERT_EQ(Install(swap, failed, {L"notes.txt"}), common::UpdateSwap::Outcome::Installed);
        ASSERT_TRUE(swap.Undo());
        ExpectVersion(before, "the previous");
    }
    SetUp();
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(Install(swap, failed, {L"notes.txt"}), common::UpdateSwap::Outcome::Installed);
    ASSERT_TRUE(swap.Confirm() && swap.Finish());
    ExpectVersion(without, "the new");
}

// A read-only installed file is backed up, replaced, and put back with its attribute.
TEST_F(UpdateSwapTest, AReadOnlyInstalledFileIsReplacedAndRestoredWithItsAttribute) {
    const std::wstring file = folder->File(L"skin\\old.txt");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(Install(swap, failed), common::UpdateSwap::Outcome::Installed) << platform::AnsiFromWide(failed);
    EXPECT_EQ(folder->ReadFile(L"skin\\old.txt"), "new skin");
    ASSERT_TRUE(swap.Undo());
    ExpectVersion(before, "the previous");
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "the attribute is lost";
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A journal record that names a place outside the folder is none of ours: nothing is touched.
TEST_F(UpdateSwapTest, AJournalNamingAPlaceOutsideTheFolderIsLeftAlone) {
    for (const char* name : {"..\\outside.txt", "skin/../../outside.txt", "C:\\outside.txt", "\\outside.txt"}) {
        SCOPED_TRACE(name);
        SetUp();
        const std::wstring outside = folder->File(L"..\\outside.txt");
        ASSERT_TRUE(platform::CreateFolderTree(platform::ParentFolder(outside)));
        {
            platform::UniqueHandle out(CreateFileW(outside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            ASSERT_TRUE(out);
        }
        folder->WriteFile(L"update.journal", std::string("update 3.20\r\nfile 0 ") + name + "\r\nbegin\r\nundo\r\n");
        common::UpdateSwap swap(folder->path());
        EXPECT_EQ(common::RecoverInterruptedUpdate(swap), common::Recovery::Failed);
        EXPECT_TRUE(platform::IsFile(outside)) << "deleted outside the program folder";
        EXPECT_TRUE(folder->Exists(L"update.journal"));
        DeleteFileW(outside.c_str());
    }
}

// A process that runs one side of the swap from `program`, ended at point `at` of `setting`
// (0: never), as a power cut would end it.
const wchar_t kAfterRecord[] = L"PIRVEX_END_AFTER_JOURNAL_RECORD";
const wchar_t kAtFileStep[] = L"PIRVEX_END_AT_FILE_STEP";

DWORD RunSwap(const std::wstring& program, const wchar_t* action, const std::wstring& folder,
              const wchar_t* setting = kAfterRecord, int at = 0) {
    SetEnvironmentVariableW(setting, at ? std::to_wstring(at).c_str() : nullptr);
    testsupport::RunningProgram run(program, std::wstring(action) + L" \"" + folder + L"\"");
    SetEnvironmentVariableW(setting, nullptr);
    EXPECT_TRUE(run.WaitForExit(60000));
    return run.ExitCode();
}

constexpr DWORD kEnded = common::kPowerCutExitCode;
DWORD Code(common::Recovery recovery) { return static_cast<DWORD>(recovery); }

std::wstring Runner() {
    return platform::WideFromAnsi(LUMORA_TEST_TESTS_DIR) + L"\\swap_runner.exe";
}

class UpdateSwapBrokenOff : public UpdateSwapTest {
protected:
    // After a start of the main program: the previous version back whole, or the new one in
    // place waiting for its program, which then comes up.
    void ExpectOneWholeVersionAfterRecovery() {
        DWORD recovered = RunSwap(Runner(), L"recover", folder->path());
        if (recovered == Code(common::Recovery::Unconfirmed)) {
            sawNew = true;
            EXPECT_EQ(folder->ReadFile(kMain), "new main");
            ASSERT_EQ(RunSwap(Runner(), L"confirm", folder->path()), Code(common::Recovery::Finished));
            ExpectVersion(after, "the new");
        } else {
            sawPrevious = true;
            EXPECT_TRUE(recovered == Code(common::Recovery::Undone) || recovered == Code(common::Recovery::None))
                << "recovery said " << recovered;
            ExpectVersion(before, "the previous");
        }
        EXPECT_EQ(RunSwap(Runner(), L"recover", folder->path()), Code(common::Recovery::None))
            << "a second start found something left to do";
    }
    // Runs `broken` with a power cut at point 1, 2, ... of `setting` until it runs through,
    // after `prepare`, and checks each time with `check`.
    template <typename Prepare, typename Check>
    void CutAtEveryPoint(const wchar_t* setting, const wchar_t* action, Prepare prepare, Check check) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(platform::AnsiFromWide(setting) + " " + std::to_string(at));
            SetUp();
            prepare();
            DWORD result = RunSwap(Runner(), action, folder->path(), setting, at);
            if (result != kEnded) break;  // past the last point: it ran to its end
            check();
            if (HasFatalFailure()) return;
            ASSERT_LT(at, 200);
        }
    }
    bool sawNew = false, sawPrevious = false;
};

TEST_F(UpdateSwapBrokenOff, AtAnyRecordOrFileStepOfTheSwapTheNextStartLeavesOneWholeVersion) {
    for (const wchar_t* setting : {kAfterRecord, kAtFileStep})
        CutAtEveryPoint(setting, L"install", [] {}, [&] { ExpectOneWholeVersionAfterRecovery(); });
    EXPECT_TRUE(sawNew && sawPrevious);
}

TEST_F(UpdateSwapBrokenOff, AtAnyFileStepOfTheFinishTheNextStartFinishesIt) {
    auto installed = [&] { ASSERT_EQ(RunSwap(Runner(), L"install", folder->path()), 0u); };
    CutAtEveryPoint(kAtFileStep, L"confirm", installed, [&] {
        EXPECT_EQ(RunSwap(Runner(), L"recover", folder->path()), Code(common::Recovery::Finished));
        ExpectVersion(after, "the new");
    });
}

// A version that never comes up: the start after its second unconfirmed one takes it back,
// and a power cut inside that undo leaves the rest of it to the next start.
TEST_F(UpdateSwapBrokenOff, AVersionThatNeverComesUpIsUndoneAndAnUndoBrokenOffAnywhereIsCarriedOn) {
    auto startedTwice = [&] {
        ASSERT_EQ(RunSwap(Runner(), L"install", folder->path()), 0u);
        for (int start = 0; start < 2; ++start)
            ASSERT_EQ(RunSwap(Runner(), L"recover", folder->path()), Code(common::Recovery::Unconfirmed));
    };
    CutAtEveryPoint(kAtFileStep, L"recover", startedTwice, [&] {
        DWORD recovered = RunSwap(Runner(), L"recover", folder->path());
        EXPECT_TRUE(recovered == Code(common::Recovery::Undone) || recovered == Code(common::Recovery::None))
            << "recovery said " << recovered;
        ExpectVersion(before, "the previous");
    });
    // And without a cut, the third start undoes it.
    SetUp();
    startedTwice();
    EXPECT_EQ(RunSwap(Runner(), L"recover", folder->path()), Code(common::Recovery::Undone));
    ExpectVersion(before, "the previous");
}

std::string ReadWhole(const std::wstring& path) {
    platform::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (file && ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
    return bytes;
}

// The updater renames its own running file aside. A later start of the new updater, whose file
// an undo must take back, moves itself aside instead and says that it is no longer the
// program folder's program.
TEST_F(UpdateSwapTest, ARecoveryRunFromAFileItTakesBackMovesItselfAsideAndSaysSo) {
    // Real programs this time, told apart by bytes after their end, which Windows ignores.
    const std::string program = ReadWhole(Runner());
    ASSERT_FALSE(program.empty());
    auto prepare = [&] {
        SetUp();
        Put(kUpdater, program + "old");
        Stage(kUpdater, program + "new");
        before = Snapshot(*folder);
    };
    // Ended once the updater's own file is placed; the main program, placed last, is not yet.
    int placedAt = 0;
    for (int record = 1; record < 100 && !placedAt; ++record) {
        prepare();
        ASSERT_EQ(RunSwap(folder->File(kUpdater), L"install", folder->path(), kAfterRecord, record), kEnded);
        if (folder->ReadFile(kUpdater) == program + "new") placedAt = record;
    }
    ASSERT_NE(placedAt, 0) << "the updater's own file was never placed";
    EXPECT_EQ(RunSwap(folder->File(kUpdater), L"recover", folder->path()), Code(common::Recovery::UndoneElsewhere));
    ExpectVersion(before, "the previous");
    EXPECT_EQ(folder->ReadFile(L"update\\Pirvex.exe"), program + "new") << "moved aside, not lost";
}

}  // namespace
