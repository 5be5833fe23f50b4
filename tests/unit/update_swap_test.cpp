// The swap of a staged update into a program folder, on real files: what it moves, what it
// undoes, and what the next start makes of a swap broken off at any journal record.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/update_layout.h"
#include "common/update_recovery.h"
#include "common/update_swap.h"
#include "platform/folder_tree.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "lumora_test_settings.h"
#include "tests/support/program_runner.h"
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
// its resume record. Names that only begin or end alike may come.
TEST(UpdateLayout, ReservesTheUpdatesOwnNamesAtAnyLetterCase) {
    struct Case { const wchar_t* name; bool reserved; } cases[] = {
        {L"update", true},
        {L"UPDATE.BACKUP", true},
        {L"Update.Journal", true},
        {L"Lumora影视升级程序.exe", true},
        {L"LUMORA影视升级程序.EXE", true},
        {L"lumora影视升级程序.exe.RESUME", true},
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

TEST_F(UpdateSwapTest, InstallsEveryStagedFileKeepsTheRestAndFinishesWithoutLeftovers) {
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(swap.Install("3.20", failed), common::UpdateSwap::Outcome::Installed);
    EXPECT_EQ(Snapshot(*folder).erase(L"update.journal"), 1u);
    EXPECT_EQ(folder->ReadFile(L"update.backup\\Lumora影视.exe"), "old main") << "the previous version is kept";
    ASSERT_TRUE(swap.Finish());
    ExpectVersion(after, "the new");
    EXPECT_FALSE(folder->Exists(L"update"));
}

TEST_F(UpdateSwapTest, UndoAfterTheNewProgramFailedPutsThePreviousVersionBackByteForByte) {
    common::UpdateSwap swap(folder->path());
    std::wstring failed;
    ASSERT_EQ(swap.Install("3.20", failed), common::UpdateSwap::Outcome::Installed);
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
        EXPECT_EQ(common::UpdateSwap(folder->path()).Install("3.20", failed), common::UpdateSwap::Outcome::Undone);
        EXPECT_EQ(failed, held);
        holder.reset();
        ExpectVersion(before, "the previous");
    }
}

// The updater's previous file stays in the backup while the updater runs; the new main program,
// started meanwhile, finishes the swap once the updater has let go of the journal and its file.
TEST_F(UpdateSwapTest, TheProgramStartedByTheUpdaterFinishesTheSwapOnceTheUpdaterLetsGo) {
    auto swap = std::make_unique<common::UpdateSwap>(folder->path());
    std::wstring failed;
    ASSERT_EQ(swap->Install("3.20", failed), common::UpdateSwap::Outcome::Installed);
    // Open without delete sharing, as a running program's file is.
    platform::UniqueHandle running(CreateFileW(folder->File(L"update.backup\\Pirvex.exe").c_str(), GENERIC_READ,
                                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(running);
    EXPECT_EQ(common::RecoverInterruptedUpdate(folder->path()), common::Recovery::UnderWay);
    common::FinishUpdateOnceReleased(folder->path(), 60000);
    EXPECT_FALSE(swap->Finish()) << "the updater's own file is still in use";
    swap.reset();
    EXPECT_TRUE(folder->Exists(L"update.journal")) << "kept for whoever finishes";
    running.reset();  // the updater has ended
    EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return !Leftovers(); })) << "nobody finished the swap";
    ExpectVersion(after, "the new");
}

// A process that runs one side of the swap from `program`, ended after journal record
// `endAfter` (0: never), as a power cut would end it.
DWORD RunSwap(const std::wstring& program, const wchar_t* action, const std::wstring& folder, int endAfter) {
    SetEnvironmentVariableW(L"PIRVEX_END_AFTER_JOURNAL_RECORD", endAfter ? std::to_wstring(endAfter).c_str() : nullptr);
    testsupport::RunningProgram run(program, std::wstring(action) + L" \"" + folder + L"\"");
    SetEnvironmentVariableW(L"PIRVEX_END_AFTER_JOURNAL_RECORD", nullptr);
    EXPECT_TRUE(run.WaitForExit(60000));
    return run.ExitCode();
}

constexpr DWORD kEnded = 3;  // the exit code of the journal's stand-in for a power cut

std::wstring Runner() {
    return platform::WideFromAnsi(LUMORA_TEST_TESTS_DIR) + L"\\swap_runner.exe";
}

TEST_F(UpdateSwapTest, ASwapBrokenOffAtAnyRecordIsUndoneOrFinishedWholeByTheNextStart) {
    bool sawUndone = false, sawFinished = false;
    for (int record = 1;; ++record) {
        SCOPED_TRACE("ended after record " + std::to_string(record));
        SetUp();
        DWORD installed = RunSwap(Runner(), L"install", folder->path(), record);
        if (installed == 0) break;  // past the last record: the swap ran to its end
        ASSERT_EQ(installed, kEnded);
        DWORD recovered = RunSwap(Runner(), L"recover", folder->path(), 0);
        if (recovered == static_cast<DWORD>(common::Recovery::Finished)) {
            sawFinished = true;
            ExpectVersion(after, "the new");
        } else {
            sawUndone = true;
            EXPECT_TRUE(recovered == static_cast<DWORD>(common::Recovery::Undone) ||
                        recovered == static_cast<DWORD>(common::Recovery::None))
                << "recovery said " << recovered;
            ExpectVersion(before, "the previous");
        }
        EXPECT_EQ(RunSwap(Runner(), L"recover", folder->path(), 0), static_cast<DWORD>(common::Recovery::None))
            << "a second start found something left to do";
        ASSERT_LT(record, 100);
    }
    EXPECT_TRUE(sawUndone && sawFinished);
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
        ASSERT_EQ(RunSwap(folder->File(kUpdater), L"install", folder->path(), record), kEnded);
        if (folder->ReadFile(kUpdater) == program + "new") placedAt = record;
    }
    ASSERT_NE(placedAt, 0) << "the updater's own file was never placed";
    EXPECT_EQ(RunSwap(folder->File(kUpdater), L"recover", folder->path(), 0),
              static_cast<DWORD>(common::Recovery::UndoneElsewhere));
    ExpectVersion(before, "the previous");
    EXPECT_EQ(folder->ReadFile(L"update\\Pirvex.exe"), program + "new") << "moved aside, not lost";
}

}  // namespace
