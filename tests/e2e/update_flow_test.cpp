// The update flow run in-process with no window at all: a view that records what it is shown
// stands in for UpdaterWindow, the real portal, packages and programs for the rest.
#include "updater/update_flow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/update_lock.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tests/e2e/release_samples.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/wait_until.h"

using namespace testsupport;

namespace {

constexpr DWORD kRunDeadlineMs = 30000;
constexpr DWORD kEndWaitMs = 15000;
const wchar_t kMainExe[] = L"Lumora影视.exe";
const char kPackageUrlPath[] = "/pkg/update.zip";

// What the flow showed, in the order it came; thread-safe, as the flow calls from its threads.
class RecordingView : public pirvex::UpdateView {
public:
    void ShowDownload(const pirvex::DownloadReadout& readout) override {
        std::lock_guard<std::mutex> guard(lock_);
        downloadPercents_.push_back(readout.percent);
    }
    void ShowExtraction(int percent) override {
        std::lock_guard<std::mutex> guard(lock_);
        extractionPercents_.push_back(percent);
    }
    void Downloaded() override { Note(L"downloaded"); }
    void Say(const std::wstring& text) override { Note(L"say " + text); }
    void End(const std::wstring& text) override { Note(L"end " + text); }

    // The calls other than progress, "downloaded", "say <text>" or "end <text>".
    std::vector<std::wstring> Notes() const {
        // Hands back a copy, so a test can look through it while the flow's threads go on adding.
        std::lock_guard<std::mutex> guard(lock_);
        return notes_;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        notes_.clear();
        downloadPercents_.clear();
        extractionPercents_.clear();
    }
    bool WaitForNotes(size_t count) const {
        // The count runs from the last Clear, not from this call: a test that has seen one note
        // waits for 2 to get the next. Each poll takes the lock only while copying, so the flow
        // can still add notes in between.
        return WaitUntil(kRunDeadlineMs, [&] { return Notes().size() >= count; });
    }
    std::vector<int> DownloadPercents() const {
        std::lock_guard<std::mutex> guard(lock_);
        return downloadPercents_;
    }
    std::vector<int> ExtractionPercents() const {
        std::lock_guard<std::mutex> guard(lock_);
        return extractionPercents_;
    }

private:
    void Note(const std::wstring& note) {
        std::lock_guard<std::mutex> guard(lock_);
        notes_.push_back(note);
    }

    mutable std::mutex lock_;
    std::vector<std::wstring> notes_;
    std::vector<int> downloadPercents_, extractionPercents_;
};

// The program folder's update lock, held by another thread as long as this lives: a mutex is
// its owner thread's again at any Take.
class LockHeldElsewhere {
public:
    // Returns only after the holder thread has tried for the lock, so whatever is started next
    // meets it already held. A failed try still ends the wait, and shows as a test failure instead
    // of a hang.
    explicit LockHeldElsewhere(const std::wstring& folder)
        : holder_([this, folder] {
              // Lives on the holder thread's stack, so the lock is taken and given up by the same
              // thread, as a Windows mutex requires.
              common::UpdateLock lock(folder);
              {
                  // This scope must close before lock_ is taken again below: a std::mutex locked
                  // twice by one thread is undefined behaviour, and the constructor could not wake
                  // to read the result.
                  std::lock_guard<std::mutex> guard(lock_);
                  held_ = lock.Take();
                  taken_ = true;
              }
              changed_.notify_all();
              std::unique_lock<std::mutex> guard(lock_);
              // The predicate covers a destructor that sets released_ before this wait begins; the
              // notification alone would be missed.
              changed_.wait(guard, [this] { return released_; });
          }) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [this] { return taken_; });
        EXPECT_TRUE(held_) << "the lock was not free";
    }
    ~LockHeldElsewhere() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            released_ = true;
        }
        changed_.notify_all();
        // The join has to come before the members go: the thread still uses them, and destroying a
        // joinable std::thread ends the process.
        holder_.join();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool taken_ = false, held_ = false, released_ = false;
    std::thread holder_;  // last: it starts once the rest is made
};

class UpdateFlowTest : public testing::Test {
protected:
    // Runs once for the suite, while gtest makes a new fixture for each test, so the result is
    // kept in a static member.
    static void SetUpTestSuite() { rootsTrusted_ = TrustTestRoots(); }
    void SetUp() override {
        ASSERT_TRUE(rootsTrusted_) << "could not trust the signing roots";
        PortalReset();
        folder = std::make_unique<ProgramFolder>(L"flow");
        folder->AddStandIn(kMainExe);
        // The installed version the tests measure against: 3.20 is an update to it, 3.10 is older.
        folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
    }
    void TearDown() override {
        // The flow ends first, so no step is at work in the folder; then the programs still
        // running from it are ended, since Windows does not delete a running program's file.
        EndFlow();
        platform::TerminateProcessesByImagePath(folder->File(kMainExe));
        folder.reset();
        PortalReset();
    }
    void Serve(const std::string& version, const std::string& package) {
        PortalPutFile(kPackageUrlPath, package);
        // The manifest is one line of three fields, such as "Lumora|3.20|" followed by the
        // portal's address and /pkg/update.zip.
        PortalPutFile("/update.txt", "Lumora|" + version + "|" + PortalUrl() + kPackageUrlPath);
    }
    void StartFlow() {
        flow = std::make_unique<pirvex::UpdateFlow>(folder->path(), view);
        flow->Start();
    }
    // As the program's end does it: no step is left at work.
    void EndFlow() {
        // Tests call this themselves and TearDown calls it again; the second call finds no flow
        // and does nothing.
        if (!flow) return;
        EXPECT_TRUE(flow->Close(kEndWaitMs)) << "a step was still at work";
        flow.reset();
    }
    std::string VersionRecord() const {
        return platform::IniRead(folder->File(L"config.ini"), "Lumora影视", "版本号", "(none)");
    }

    std::unique_ptr<ProgramFolder> folder;
    RecordingView view;
    std::unique_ptr<pirvex::UpdateFlow> flow;
    static bool rootsTrusted_;
};

bool UpdateFlowTest::rootsTrusted_ = false;

TEST_F(UpdateFlowTest, CarriesAWholeUpdateFromTheManifestToTheConfirmedNewProgram) {
    Serve("3.20", ReleasePackage("base"));
    StartFlow();
    // Asserted, not expected, because the next line indexes the first note.
    ASSERT_TRUE(view.WaitForNotes(1));
    ASSERT_EQ(view.Notes()[0], L"downloaded");
    // Shown as it came, and nothing in place before the view has had its say.
    const std::vector<int> downloaded = view.DownloadPercents(), extracted = view.ExtractionPercents();
    ASSERT_FALSE(downloaded.empty());
    EXPECT_EQ(downloaded.back(), 100);
    ASSERT_FALSE(extracted.empty());
    EXPECT_EQ(extracted.back(), 100);
    // Equal neighbours pass, so 0, 40, 40, 100 is fine and 0, 40, 30 is not.
    EXPECT_TRUE(std::is_sorted(extracted.begin(), extracted.end()));
    EXPECT_EQ(VersionRecord(), "3.18");
    EXPECT_FALSE(folder->EverStarted(kMainExe));

    flow->Install();
    ASSERT_TRUE(view.WaitForNotes(2));
    // The view puts "end " before the text, so nothing after the blank means the flow ended
    // without a message.
    EXPECT_EQ(view.Notes()[1], L"end ") << "the run ended otherwise";
    EXPECT_EQ(VersionRecord(), "3.20");
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole programs.
    EXPECT_TRUE(folder->ReadFile(kMainExe) == ListedMain("base"));
    EXPECT_TRUE(folder->Started(kMainExe));
    // The flow's end lets go of the update, and the new program, up, confirms it.
    EndFlow();
    // The confirmation comes from another process, so it is polled for; the leftovers are looked
    // at only after the journal has gone.
    EXPECT_TRUE(WaitUntil(kRunDeadlineMs, [&] { return !folder->Exists(L"update.journal"); }));
    for (const wchar_t* left : {L"update", L"update.backup", L"Lumora影视升级程序.exe"})
        EXPECT_FALSE(folder->Exists(left)) << platform::AnsiFromWide(left) << " is left";
}

// Each run stops at its step with one word to the view, and changes nothing in the folder.
TEST_F(UpdateFlowTest, StopsAtTheStepThatFailsAndSaysWhy) {
    std::string deep;
    // Forty times "d/" and then "f.txt" make 85 characters: deeply nested, yet not a long name in
    // itself.
    for (int level = 0; level < 40; ++level) deep += "d/";
    ZipTestEntry deepEntry;
    deepEntry.name = deep + "f.txt";
    deepEntry.content = "deep";
    ZipTestEntry extra;
    extra.name = "notes.txt";
    extra.content = "not in the release list";
    struct Case {
        const char* name;
        std::string version;
        std::string package;
        std::string knobs;
        bool locked;  // another update holds the program folder
        std::wstring note;
    } cases[] = {
        {"older version", "3.10", ReleasePackage("base"), "", false,
         L"say 服务器上的版本比已安装的版本旧，更新已停止。"},
        {"401 challenge", "3.20", ReleasePackage("base"), R"("challenge":true)", false,
         L"say 服务器要求登录(401)，无法下载更新包。更新已停止。"},
        {"an entry 40 folders deep", "3.20", ReleasePackage("base", {deepEntry}), "", false,
         L"say 更新包无法解压：它已损坏，或其中的文件路径过深、名称过长，或磁盘空间不足。更新已停止。"},
        {"a file the list does not name", "3.20", ReleasePackage("base", {extra}), "", false,
         L"say 更新包中的notes.txt不在文件清单中，更新已停止。"},
        {"another update under way", "3.20", ReleasePackage("base"), "", true,
         L"end 另一个Lumora影视更新正在进行，请等它完成。"},
    };
    // The cases share one program folder, so each must leave version 3.18 and the main program
    // untouched for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortalReset();
        Serve(c.version, c.package);
        // Splices the case's fragment into one JSON object, here
        // {"path":"/pkg/update.zip","challenge":true}.
        if (!c.knobs.empty()) PortalKnobs(R"({"path":"/pkg/update.zip",)" + c.knobs + "}");
        const std::string mainBefore = folder->ReadFile(kMainExe);
        std::unique_ptr<LockHeldElsewhere> other;
        // Taken before the flow starts and held until this pass of the loop ends, after EndFlow.
        if (c.locked) other = std::make_unique<LockHeldElsewhere>(folder->path());
        // The view outlives each flow; without this, the first note would still be the previous
        // case's.
        view.Clear();
        StartFlow();
        ASSERT_TRUE(view.WaitForNotes(1));
        EXPECT_EQ(view.Notes()[0], c.note);
        EndFlow();
        // Counted after the flow has closed, so a late second note would show up here too.
        EXPECT_EQ(view.Notes().size(), 1u) << "more than one word";
        EXPECT_EQ(VersionRecord(), "3.18");
        EXPECT_TRUE(folder->ReadFile(kMainExe) == mainBefore);
        EXPECT_FALSE(folder->Exists(L"update"));
        EXPECT_FALSE(folder->EverStarted(kMainExe));
        // The results are ignored, as a run that stopped early may not have made these files;
        // removing them keeps one case's leftovers out of the next.
        DeleteFileW(folder->File(L"Lumora影视升级程序.exe").c_str());
        DeleteFileW(folder->File(L"Lumora影视升级程序.exe.resume").c_str());
    }
}

}  // namespace
