// The real Pirvex.exe started from a fresh program folder against the test portal, watched from
// outside: its window's labels and bars, its message boxes, the files it leaves in the program
// folder, the programs it ends and starts, and what it asks the portal for.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>

#include "common/power_cut.h"
#include "lumora_settings.h"
#include "platform/download/resume_file.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/process.h"
#include "platform/handles.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"
#include "tests/support/wait_until.h"
#include "tests/e2e/release_samples.h"
#include "tests/support/zip_writer.h"

using namespace testsupport;

namespace {

constexpr DWORD kRunDeadlineMs = 30000;   // for a whole download and extraction
constexpr DWORD kStepDeadlineMs = 30000;  // for one step of a program (a start, an answer, an end) on a busy machine
const wchar_t kUpdaterExe[] = L"Pirvex.exe";
const wchar_t kMainExe[] = L"Lumora影视.exe";
const wchar_t kPackageFile[] = L"Lumora影视升级程序.exe";
const wchar_t kPackageRecord[] = L"Lumora影视升级程序.exe.resume";
const wchar_t kStagedProgram[] = L"update\\Lumora影视.exe";
const wchar_t kBoxTitle[] = L"信息：";
const wchar_t kSignatureRefused[] = L"新版Lumora影视.exe未通过数字签名校验，更新已停止。";
const wchar_t kNoMainProgram[] = L"更新包中没有Lumora影视.exe，更新已停止。";
const wchar_t kOlderVersionRefused[] = L"服务器上的版本比已安装的版本旧，更新已停止。";
const wchar_t kVersionNotRecorded[] = L"版本号未能写入config.ini，更新已停止。";
const wchar_t kNewProgramFailed[] = L"新版Lumora影视未能启动，已恢复原来的版本。";
const wchar_t kSlowStart[] =
    L"新版Lumora影视已安装，正在启动；它启动后更新即告完成。若它始终无法启动，下次启动时将恢复原来的版本。";
const wchar_t kExtractionRefused[] =
    L"更新包无法解压：它已损坏，或其中的文件路径过深、名称过长，或磁盘空间不足。更新已停止。";
const wchar_t kAnotherUpdate[] = L"另一个Lumora影视更新正在进行，请等它完成。";
const wchar_t kUnsettled[] = L"上次更新尚未完成恢复(有文件正被占用)，本次不再更新。请关闭Lumora影视后重新运行升级程序。";
// The files an update leaves only while it is under way.
const wchar_t* const kUpdateLeftovers[] = {L"update", L"update.backup", L"update.journal"};
const char kPackageUrlPath[] = "/pkg/update.zip";
const char kReadme[] = "extracted beside the new program";

int RequestCount(const std::string& path) {
    auto paths = PortalRequestedPaths();
    return static_cast<int>(std::count(paths.begin(), paths.end(), path));
}

std::string VersionRecord(const ProgramFolder& folder, const wchar_t* file = L"config.ini") {
    return platform::IniRead(folder.File(file), "Lumora影视", "版本号", "(none)");
}

ZipTestEntry PackageEntry(const char* name, std::string content) {
    ZipTestEntry e;
    e.name = name;
    e.content = std::move(content);
    return e;
}

// An entry whose name is stored in UTF-8, as the archive's flag says: any script at all.
ZipTestEntry Utf8PackageEntry(const std::wstring& name, std::string content) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(), n, nullptr, nullptr);
    ZipTestEntry e = PackageEntry(utf8.c_str(), std::move(content));
    e.flags = 0x800;
    return e;
}

// Waits until every answer the portal gave for `path` has ended, which for an endless body
// means its reader has gone away.
bool AnswersEnded(const std::string& path) {
    return WaitUntil(20000, [&] {
        auto sent = PortalBytesSent(path);
        return !sent.empty() && std::all_of(sent.begin(), sent.end(), [](long long n) { return n >= 0; });
    });
}

// The base release's files with `newProgram` as the main program (none when empty) and `more`.
std::string Package(const std::string& newProgram, std::vector<ZipTestEntry> more = {}) {
    std::vector<ZipTestEntry> entries = ReleaseEntries("base");
    const std::string mainName = platform::AnsiFromWide(kMainExe);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const ZipTestEntry& e) { return e.name == mainName; }),
                  entries.end());
    if (!newProgram.empty()) entries.push_back(PackageEntry(mainName.c_str(), newProgram));
    for (auto& entry : more) entries.push_back(std::move(entry));
    return BuildZip(entries);
}

// The program folder's files with their bytes, what an update under way leaves aside.
std::map<std::string, std::string> Contents(const ProgramFolder& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& [name, size] : FilesUnder(folder.path())) {
        // The package, with its resume record, is the download's, not the program folder's.
        bool aside = name.rfind(platform::AnsiFromWide(kPackageFile), 0) == 0 || name.rfind("update/", 0) == 0 ||
                     name.rfind("update.", 0) == 0;
        if (!aside) contents[name] = folder.ReadFile(platform::WideFromAnsi(name));
    }
    return contents;
}

uint64_t BytesUnder(const std::wstring& folder) {
    uint64_t bytes = 0;
    for (const auto& file : FilesUnder(folder)) bytes += file.second;
    return bytes;
}

// UpdaterWindow's controls, found by their places in the window's client area.
class UpdaterView {
public:
    explicit UpdaterView(HWND window) : window_(window) {}
    std::wstring Speed() const { return WindowText(At(24, 8)); }
    std::wstring Percent() const { return WindowText(At(276, 8)); }
    std::wstring PercentSign() const { return WindowText(At(312, 8)); }
    std::wstring ExtractionCaption() const { return WindowText(At(24, 64)); }
    int DownloadBar() const { return BarPosition(At(24, 24)); }
    int ExtractionBar() const { return BarPosition(At(24, 80)); }

private:
    HWND At(int x, int y) const {
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
            if (r.left == x && r.top == y) return child;
        }
        ADD_FAILURE() << "no control at " << x << "," << y;
        return nullptr;
    }
    // -1 when the window's thread does not answer: it is busy with something else.
    static int BarPosition(HWND bar) {
        DWORD_PTR position = 0;
        if (!SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position)) return -1;
        return static_cast<int>(position);
    }

    HWND window_;
};

class Updater : public testing::Test {
protected:
    // The stand-in's signing roots are trusted in this prefix once per run.
    static void SetUpTestSuite() { rootsTrusted_ = TrustTestRoots(); }

    void SetUp() override {
        ASSERT_TRUE(rootsTrusted_) << "could not trust the signing roots";
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
    }
    void TearDown() override {
        program.reset();
        folder.reset();
        PortalReset();
    }
    virtual std::wstring FolderName() const { return L"updater"; }

    void ServeUpdate(const std::string& package) {
        PortalPutFile(kPackageUrlPath, package);
        PortalPutFile("/update.txt", std::string("Lumora|3.20|") + PortalUrl() + kPackageUrlPath);
    }
    // Starts the updater, noting the version record and the program folder it found.
    void Launch() {
        recordAtStart = VersionRecord(*folder);
        contentsAtStart = Contents(*folder);
        program = std::make_unique<RunningProgram>(folder->File(kUpdaterExe));
    }
    // Starts the updater and waits for its window, which shows once its start handler returned.
    UpdaterView Start() {
        Launch();
        window = program->WaitForWindow(L"LumoraForm", kStepDeadlineMs);
        EXPECT_TRUE(window) << "the updater window did not come up";
        return UpdaterView(window);
    }
    HWND WaitForBox() const { return program->WaitForMessageBox(kBoxTitle, kRunDeadlineMs); }
    // Answers "更新包下载完成!" and waits, up to `timeoutMs`, for the box that says how the swap
    // went; null when none came.
    HWND AnswerDoneAndWaitForTheNextBox(HWND done, DWORD timeoutMs) const {
        PressButton(done, IDOK);
        HWND next = nullptr;
        WaitUntil(timeoutMs, [&] {
            next = program->FindMessageBox();
            return next && MessageBoxText(next) != L"更新包下载完成!";
        });
        return next;
    }
    bool NewProgramStarted() const {
        return WaitUntil(kStepDeadlineMs, [&] { return folder->Started(kMainExe); });
    }
    // The whole of an update that goes well, as the user and the program folder see it.
    void ExpectACompleteRun();
    // The previous program as installed, and a package whose new program starts in `mode`.
    void ServeUpdateWhoseProgramStartsIn(const char* mode);
    void ExpectNoLeftovers() const {
        for (const wchar_t* name : kUpdateLeftovers)
            EXPECT_FALSE(folder->Exists(name)) << platform::AnsiFromWide(name) << " is left";
    }
    // The one message box of a failure: its text, then answered.
    void ExpectTheMessage(const wchar_t* text) const {
        HWND box = WaitForBox();
        ASSERT_TRUE(box) << "the failure went unsaid";
        EXPECT_EQ(MessageBoxText(box), text);
        PressButton(box, IDOK);
        EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return program->FindMessageBox() == nullptr; }));
    }
    // The updater stopped where it was: open and saying nothing. Closed, it ends; having ended it
    // can do nothing more, so what it did not start or record by then it never did.
    void CloseWhileStuck() const {
        EXPECT_TRUE(IsWindowVisible(window)) << "the window stays open";
        EXPECT_EQ(program->FindMessageBox(), nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs)) << "the updater must end when its window closes";
        EXPECT_EQ(program->ExitCode(), 0u);
        EXPECT_EQ(VersionRecord(*folder), recordAtStart);
        EXPECT_TRUE(Contents(*folder) == contentsAtStart) << "the program folder changed";
        ExpectNoLeftovers();
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<RunningProgram> program;
    HWND window = nullptr;
    std::string recordAtStart;
    std::map<std::string, std::string> contentsAtStart;
    static bool rootsTrusted_;
};

bool Updater::rootsTrusted_ = false;

void Updater::ExpectACompleteRun() {
    ServeUpdate(ReleasePackage("base"));
    UpdaterView view = Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    // Everything below waits for the answer.
    EXPECT_EQ(view.Percent(), L"100");
    EXPECT_EQ(view.DownloadBar(), 100);
    EXPECT_EQ(view.ExtractionBar(), 100);
    EXPECT_TRUE(folder->Exists(kPackageFile));
    EXPECT_FALSE(folder->Exists(L"config.ini"));
    EXPECT_FALSE(folder->EverStarted(kMainExe));
    EXPECT_TRUE(folder->ReadFile(kStagedProgram) == ListedMain("base")) << "staged, not yet in place";
    EXPECT_EQ(RequestCount(kPackageUrlPath), 5) << "five connections, one range each";

    PressButton(box, IDOK);
    // The new program in the program folder, where the shortcut starts it; the updater ends once
    // its window is up.
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs)) << "the updater must close after the answer";
    EXPECT_EQ(program->ExitCode(), 0u);
    EXPECT_FALSE(folder->Exists(kPackageFile));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
    EXPECT_TRUE(folder->ReadFile(kMainExe) == ListedMain("base")) << "not the package's program";
    EXPECT_EQ(folder->ReadFile(L"skin\\readme.txt"), kReadme);
    EXPECT_TRUE(NewProgramStarted());
    ExpectNoLeftovers();
}

TEST_F(Updater, ACompleteRunInstallsRecordsTheVersionStartsTheNewProgramAndCloses) { ExpectACompleteRun(); }

// A release brings its own version record, listed and held from the check until the swap moves it.
TEST_F(Updater, AReleaseWithItsOwnVersionRecordInstallsIt) {
    folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
    ServeUpdate(ReleasePackage("record"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_EQ(program->ExitCode(), 0u);
    EXPECT_TRUE(NewProgramStarted());
    EXPECT_EQ(folder->ReadFile(L"config.ini"), Listed("record", "config.ini")) << "not the release's record";
    EXPECT_EQ(VersionRecord(*folder), "3.20");
    EXPECT_TRUE(folder->ReadFile(kUpdaterExe) == Listed("record", "Pirvex.exe")) << "not the release's updater";
}

// A program folder named in Thai, a script code page 936 lacks: package, staging folder, version
// record, the swap and the new program's start all by UTF-16 path.
class UpdaterInThaiFolder : public Updater {
protected:
    std::wstring FolderName() const override { return L"\x0E2D\x0E31\x0E1B\x0E40\x0E14\x0E15 upd"; }
};

TEST_F(UpdaterInThaiFolder, ACompleteRunInstallsRecordsTheVersionStartsTheNewProgramAndCloses) { ExpectACompleteRun(); }

TEST_F(Updater, ShowsTheDownloadAsItArrives) {
    ServeUpdate(ReleasePackage("base"));
    // Paced to last seconds, so the readouts are seen on the way however busy the machine.
    PortalKnobs(R"({"path":"/pkg/update.zip","throttle":20000})");
    UpdaterView view = Start();
    ASSERT_TRUE(window);
    EXPECT_EQ(view.PercentSign(), L"%");
    EXPECT_EQ(view.ExtractionCaption(), L"解压进度");
    const std::wregex speed(L"下载速度([0-9]+)kb/秒");
    bool sawPart = false, sawSpeed = false;
    WaitUntil(kRunDeadlineMs, [&] {
        std::wstring percent = view.Percent();
        int bar = view.DownloadBar();
        if (!percent.empty() && percent != L"0" && percent != L"100") {
            sawPart = true;
            // The bar is set after the label from a second, later reading.
            EXPECT_GE(bar, std::stoi(percent));
        }
        std::wsmatch match;
        std::wstring text = view.Speed();
        if (std::regex_match(text, match, speed) && std::stoi(match[1]) > 0) sawSpeed = true;
        return (sawPart && sawSpeed) || program->FindMessageBox() || !program->Running();
    });
    EXPECT_TRUE(sawPart) << "no percentage between 0 and 100 was shown";
    EXPECT_TRUE(sawSpeed) << "no speed was shown";
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(view.Percent(), L"100");
}

TEST_F(Updater, EndsARunningMainProgramBeforeFetchingTheManifest) {
    folder->AddStandIn(kMainExe);
    RunningProgram mainProgram(folder->File(kMainExe), L"--stay");
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->Started(kMainExe); }));
    // Seen by its process as well, which the checks that nothing was started rely on; gone once
    // the stand-in has let go of it.
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] {
        return DeleteFileW(folder->File(std::wstring(kMainExe) + L".started").c_str()) != FALSE;
    }));
    ASSERT_TRUE(folder->EverStarted(kMainExe));
    // The manifest is held back a while, so its request can be seen before the answer.
    PortalKnobs(R"({"path":"/update.txt","delay":2,"body":""})");
    Launch();
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [] { return RequestCount("/update.txt") > 0; }));
    EXPECT_FALSE(mainProgram.Running()) << "still running when the manifest was asked for";
    EXPECT_EQ(mainProgram.ExitCode(), 0u);
    window = program->WaitForWindow(L"LumoraForm", kStepDeadlineMs);
    ASSERT_TRUE(window);
    CloseWhileStuck();
}

TEST_F(Updater, EndsARunningMainProgramAlsoWithoutAPortal) {
    folder->AddStandIn(kMainExe);
    RunningProgram mainProgram(folder->File(kMainExe), L"--stay");
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->Started(kMainExe); }));
    PortalKnobs(R"({"refuse":true})");
    Start();
    ASSERT_TRUE(window);
    EXPECT_TRUE(mainProgram.WaitForExit(kStepDeadlineMs));
    CloseWhileStuck();
}

TEST_F(Updater, WithoutAManifestThatNamesAPackageStaysAsDesignedAndSaysNothing) {
    struct Case { const char* knobs; const char* manifest; } cases[] = {
        {R"({"refuse":true})", nullptr},
        {R"({"path":"/update.txt","body":""})", nullptr},
        {nullptr, "Lumora|3.20"},  // no field 3
        {nullptr, "Lumora|3.20|"},
        {nullptr, "Lumora|3.20| \r\n"},
        {nullptr, "Lumora|3.20|" LUMORA_PORTAL_URL "/pkg/update.zip\r\nX-Injected: 1"},  // smuggles a header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knobs ? c.knobs : c.manifest);
        PortalReset();
        if (c.knobs) PortalKnobs(c.knobs);
        if (c.manifest) PortalPutFile("/update.txt", c.manifest);
        UpdaterView view = Start();
        ASSERT_TRUE(window);
        EXPECT_EQ(WindowText(window), L"Lumora影视正在更新，请稍等..");
        EXPECT_EQ(view.Speed(), L"下载速度");
        EXPECT_EQ(view.Percent(), L"");
        EXPECT_EQ(view.PercentSign(), L"%");
        EXPECT_EQ(view.ExtractionCaption(), L"解压进度");
        EXPECT_EQ(view.DownloadBar(), 0);
        EXPECT_EQ(view.ExtractionBar(), 0);
        CloseWhileStuck();
        EXPECT_FALSE(folder->Exists(kPackageFile));
        EXPECT_FALSE(folder->Exists(L"update"));
        EXPECT_EQ(RequestCount(kPackageUrlPath), 0);
        program.reset();
    }
}

TEST_F(Updater, DeletesALeftoverPackageBeforeTheDownload) {
    folder->WriteFile(kPackageFile, "a package from an earlier run");
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    EXPECT_FALSE(folder->Exists(L"Lumora影视升级程序(1).exe")) << "saved beside the leftover";
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_FALSE(folder->Exists(kPackageFile));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
}

TEST_F(Updater, ALeftoverPackageThatCannotBeDeletedStopsTheUpdate) {
    std::string stale = ReleasePackage("base");
    folder->WriteFile(kPackageFile, stale);
    // Held open without delete sharing, as a program still reading it would, until the updater
    // has ended.
    platform::UniqueHandle held(CreateFileW(folder->File(kPackageFile).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ServeUpdate(ReleasePackage("base"));
    Start();
    ASSERT_TRUE(window);
    CloseWhileStuck();
    held.reset();
    EXPECT_EQ(RequestCount(kPackageUrlPath), 0);
    EXPECT_TRUE(folder->ReadFile(kPackageFile) == stale) << "the leftover changed";
    EXPECT_FALSE(folder->Exists(L"update"));
}

TEST_F(Updater, AMissingPackageLeavesTheWindowOpenWithAnEmptyPercentLabel) {
    PortalPutFile("/update.txt", "Lumora|3.20|" + PortalUrl() + "/pkg/missing.zip");
    UpdaterView view = Start();
    ASSERT_TRUE(window);
    // The task ends with the answer to its first request.
    ASSERT_TRUE(AnswersEnded("/pkg/missing.zip"));
    ExpectTheMessage(L"服务器拒绝提供更新包(404)。更新已停止。");
    EXPECT_EQ(view.Percent(), L"");
    EXPECT_EQ(view.DownloadBar(), 0);
    CloseWhileStuck();
    EXPECT_FALSE(folder->Exists(kPackageFile));
    EXPECT_FALSE(folder->Exists(L"update"));
}

TEST_F(Updater, AnIncompleteTransferLeavesThePartialFileAndGoesNoFurther) {
    std::string package = ReleasePackage("base");
    size_t half = package.size() / 2;
    ServeUpdate(package);
    // Without a stated length the connection's end looks like the file's end.
    PortalKnobs(R"({"path":"/pkg/update.zip","ranges":false,"length":false,"cut_after":)" +
                std::to_string(half) + "}");
    Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return platform::FileSize(folder->File(kPackageFile)) ==
                                             static_cast<int64_t>(half); }));
    // With the answer's end the task ends, and the extraction of what came is tried.
    ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
    CloseWhileStuck();
    EXPECT_TRUE(folder->ReadFile(kPackageFile) == package.substr(0, half)) << "not the partial package";
}

TEST_F(Updater, ATransferThatFailsForGoodKeepsThePackageFileAndItsRecordAndUnpacksNothing) {
    std::string package = ReleasePackage("base");
    ServeUpdate(package);
    // The first answer breaks off; then the package is gone from the server, which no retry
    // mends: the task fails at once.
    PortalKnobs(R"({"path":"/pkg/update.zip","status":404,"body":"","script":[{"status":null,"body":null,"cut_after":)" +
                std::to_string(package.size() / 10) + "}]}");
    Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [] { return RequestCount(kPackageUrlPath) >= 2; }));
    ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
    EXPECT_EQ(platform::FileSize(folder->File(kPackageFile)), static_cast<int64_t>(package.size()))
        << "made at full length with the first answer";
    ExpectTheMessage(L"服务器拒绝提供更新包(404)。更新已停止。");
    CloseWhileStuck();  // nothing unpacked: no update folder was ever made
    // Both stay for the next run, which goes on where this one stopped.
    platform::download::ResumeRecord record;
    EXPECT_TRUE(platform::download::ReadResumeRecord(folder->File(kPackageFile), PortalUrl() + kPackageUrlPath, record));
    EXPECT_EQ(platform::FileSize(folder->File(kPackageFile)), static_cast<int64_t>(package.size()));
}

TEST_F(Updater, AFailedTransferWhosePackageCannotBeDeletedIsNeverUnpacked) {
    // An untouched staging folder shows that no extraction began: each one empties it first.
    CreateDirectoryW(folder->File(L"update").c_str(), nullptr);
    folder->WriteFile(L"update\\marker.txt", "left by an earlier run");
    std::string package = ReleasePackage("base");
    ServeUpdate(package);
    // The answer breaks off half-way, and asked again the package is gone: the task fails.
    PortalKnobs(R"({"path":"/pkg/update.zip","ranges":false,"throttle":100000,"status":404,"body":"",)"
                R"("script":[{"status":null,"body":null,"cut_after":)" + std::to_string(package.size() / 2) + "}]}");
    Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->Exists(kPackageFile); }));
    // Shared for the component's writes but not for a deletion, as a virus scanner holds a file.
    platform::UniqueHandle held(CreateFileW(folder->File(kPackageFile).c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [] { return RequestCount(kPackageUrlPath) >= 2; }));
    ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
    ExpectTheMessage(L"服务器拒绝提供更新包(404)。更新已停止。");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
    EXPECT_EQ(program->ExitCode(), 0u);
    EXPECT_EQ(folder->ReadFile(L"update\\marker.txt"), "left by an earlier run");
    EXPECT_TRUE(folder->Exists(kPackageFile)) << "the deletion was meant to fail";
    EXPECT_EQ(VersionRecord(*folder), recordAtStart);
}

TEST_F(Updater, FetchesFromAServerWithoutRangesOverOneConnection) {
    ServeUpdate(ReleasePackage("base"));
    PortalKnobs(R"({"path":"/pkg/update.zip","ranges":false})");
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(RequestCount(kPackageUrlPath), 1);
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
    EXPECT_TRUE(NewProgramStarted());
}

TEST_F(Updater, ANewProgramWithoutTheRightSignatureIsNeverStarted) {
    struct Case { const char* sample; const wchar_t* said; } cases[] = {
        {"unsigned.exe", kSignatureRefused},
        {"signed-other.exe", kSignatureRefused},      // a trusted root, another publisher
        {"signed-untrusted.exe", kSignatureRefused},  // the right name under a root nobody trusts
        {"tampered.exe", kSignatureRefused},
        {nullptr, kNoMainProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample ? c.sample : "(none)");
        PortalReset();
        folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
        std::string package = Package(c.sample ? Sample(c.sample) : std::string());
        ServeUpdate(package);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), c.said);
        PressButton(box, IDOK);
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
        CloseWhileStuck();  // the staging folder emptied, nothing else changed
        EXPECT_TRUE(folder->ReadFile(kPackageFile) == package) << "the package file changed";
        program.reset();
        DeleteFileW(folder->File(kPackageFile).c_str());
    }
}

TEST_F(Updater, ClosingTheWindowDuringTheDownloadStopsItAndEndsCleanly) {
    ServeUpdate(ReleasePackage("base"));
    PortalKnobs(R"({"path":"/pkg/update.zip","throttle":10000})");
    UpdaterView view = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !view.Percent().empty(); }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
    EXPECT_EQ(program->ExitCode(), 0u);
    EXPECT_FALSE(folder->Exists(L"update"));
    EXPECT_FALSE(folder->Exists(L"config.ini"));
}

TEST_F(Updater, AnswersDuringTheExtractionAndClosingTheWindowStopsItWithoutAPartialFile) {
    // The large entry comes last, and holds enough zeros that the extraction, however fast, is
    // still on it when the close below arrives; stopped early, it costs little.
    const uint64_t kLarge = 512ull << 20;
    ServeUpdate(ReleasePackage("base", {ZeroFilledEntry("data/zeros.bin", kLarge)}));
    const std::map<std::string, uint64_t> listing = {
        {platform::AnsiFromWide(kMainExe), ListedMain("base").size()},
        {"skin/readme.txt", sizeof kReadme - 1},
        {"data/payload.bin", 256 * 1024},
        {"data/zeros.bin", kLarge},
    };
    const uint64_t smallEntries = listing.at(platform::AnsiFromWide(kMainExe)) + listing.at("skin/readme.txt") +
                                  listing.at("data/payload.bin");
    UpdaterView view = Start();
    ASSERT_TRUE(window);
    // Under way: bytes of the large entry pile up in the update folder before and after the
    // window answers with its bar off both ends, and the entry is still not in place. A window
    // whose own thread extracted would answer only once the entry was.
    const std::wstring update = folder->File(L"update");
    ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [&] {
        uint64_t before = BytesUnder(update);
        int position = view.ExtractionBar();
        uint64_t after = BytesUnder(update);
        return before > smallEntries && after > before && position > 0 && position < 100 &&
               !folder->Exists(L"update\\data\\zeros.bin");
    })) << "the window never answered with its bar between 0 and 100 while the extraction went on";
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs)) << "the updater must end soon after its window closes";
    EXPECT_EQ(program->ExitCode(), 0u);
    // A stopped extraction takes its staging folder with it, half-written entry and all.
    EXPECT_FALSE(folder->Exists(L"update"));
    EXPECT_FALSE(folder->Exists(L"config.ini"));
    EXPECT_FALSE(folder->EverStarted(kMainExe));
}

TEST_F(Updater, APackageAddressFollowedByALineEndIsFetched) {
    PortalPutFile(kPackageUrlPath, ReleasePackage("base"));
    PortalPutFile("/update.txt", "Lumora|3.20| " + PortalUrl() + kPackageUrlPath + " \r\n");
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
}

// A package the manifest names in Chinese, and one a redirect names in UTF-8 beyond code page 936:
// fetched by their UTF-8 escapes, the one form the portal serves them under, on any machine.
TEST_F(Updater, APackageNamedInChineseIsFetchedByItsUtf8Name) {
    struct Case {
        const char* what;
        std::string manifestPath;
        std::string redirect;  // the portal's "redirect" knob for the manifest's path, if any
        std::string servedAt;
    } cases[] = {
        {"named in the manifest", "/pkg/更新包.zip", "", "/pkg/%E6%9B%B4%E6%96%B0%E5%8C%85.zip"},
        // "/pkg/更新-" and U+1F600, bytes that Wine's header decoding under code page 936 keeps.
        {"named by a redirect", kPackageUrlPath, R"("/pkg/\u66f4\u65b0-\ud83d\ude00.zip")",
         "/pkg/%E6%9B%B4%E6%96%B0-%F0%9F%98%80.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        PortalPutFile(c.servedAt, ReleasePackage("base"));
        PortalPutFile("/update.txt", "Lumora|3.20|" + PortalUrl() + c.manifestPath);
        if (!c.redirect.empty()) PortalKnobs(R"({"path":")" + c.manifestPath + R"(","redirect":)" + c.redirect + "}");
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
        EXPECT_EQ(RequestCount(c.servedAt), 5) << "five connections, one range each";
        PressButton(box, IDOK);
        ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
        EXPECT_EQ(program->ExitCode(), 0u);
        EXPECT_EQ(VersionRecord(*folder), "3.20");
        EXPECT_TRUE(NewProgramStarted());
        program.reset();
    }
}

TEST_F(Updater, AManifestWithoutEndIsGivenUp) {
    PortalKnobs(R"({"path":"/update.txt","endless":true,"body":"Lumora|3.20|"})");
    Start();
    ASSERT_TRUE(window);
    EXPECT_TRUE(AnswersEnded("/update.txt")) << "the updater is still reading it";
    CloseWhileStuck();
}

TEST_F(Updater, APackageLargerThanAllowedIsNotFetched) {
    ServeUpdate(ReleasePackage("base"));
    // Endless, so the answer ends only when the updater lets go of it; paced, so that WinINet,
    // which reads on while closing as long as bytes are waiting, lets go at once.
    PortalKnobs(R"({"path":"/pkg/update.zip","ranges":false,"endless":true,"throttle":100000,"stated_length":)" +
                std::to_string(PIRVEX_MAX_PACKAGE_BYTES + 1) + "}");
    UpdaterView view = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(AnswersEnded(kPackageUrlPath)) << "the updater is still fetching it";
    ExpectTheMessage(L"更新包大于允许的大小，已停止下载。");
    EXPECT_EQ(view.Percent(), L"");
    CloseWhileStuck();
    EXPECT_FALSE(folder->Exists(kPackageFile));
    EXPECT_FALSE(folder->Exists(L"update"));
}

TEST_F(Updater, AnOlderVersionIsRefusedBeforeAnyDownloadAndAnEqualOneInstalled) {
    // The package's program is 3.20 throughout.
    struct Case { const char* installed; const char* record; const char* offered; bool installs; } cases[] = {
        {nullptr, nullptr, "3.17", false},   // no record counts as 3.18
        {nullptr, "3.9", "3.10", false},     // decimal numbers: 3.10 is the older
        {nullptr, "3.20", "Lumora", false},  // no number counts as 0
        {nullptr, "3.20", "3.20", true},     // an equal version repairs an installation
        {nullptr, nullptr, "3.20", true},
        // The installed program's own version counts, not a record that says less.
        {"signed-right-3.25.exe", "3.18", "3.20", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed ? c.installed : "") + " " + (c.record ? c.record : "(no record)") +
                     " offered " + c.offered);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        if (c.installed) folder->WriteFile(kMainExe, Sample(c.installed));
        if (c.record) folder->WriteFile(L"config.ini", std::string("[Lumora影视]\r\n版本号=") + c.record + "\r\n");
        PortalPutFile(kPackageUrlPath, ReleasePackage("base"));
        PortalPutFile("/update.txt", std::string("Lumora|") + c.offered + "|" + PortalUrl() + kPackageUrlPath);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), c.installs ? L"更新包下载完成!" : kOlderVersionRefused);
        EXPECT_EQ(RequestCount(kPackageUrlPath), c.installs ? 5 : 0);
        PressButton(box, IDOK);
        if (c.installs) {
            ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
            EXPECT_EQ(VersionRecord(*folder), c.offered);
        } else {
            ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
            CloseWhileStuck();
            EXPECT_EQ(RequestCount(kPackageUrlPath), 0);
            EXPECT_FALSE(folder->Exists(L"update"));
        }
        program.reset();
    }
}

TEST_F(Updater, EveryProgramInThePackageMustCarryTheSignature) {
    // `said` names the file refused; none when the package is accepted. The accepted ones are
    // releases that list their library (helper.dll, signed; notes.dll, data).
    struct Case { const char* what; std::string package; const wchar_t* said; } cases[] = {
        {"an unsigned library beside the program", ReleasePackage("base", {PackageEntry("wininet.dll", Sample("unsigned.exe"))}),
         L"更新包中的wininet.dll未通过数字签名校验，更新已停止。"},
        {"another publisher's library", ReleasePackage("base", {PackageEntry("msimg32.dll", Sample("signed-other.exe"))}),
         L"更新包中的msimg32.dll未通过数字签名校验，更新已停止。"},
        {"a tampered library", ReleasePackage("base", {PackageEntry("plugins/codec.dll", Sample("tampered.exe"))}),
         L"更新包中的plugins\\codec.dll未通过数字签名校验，更新已停止。"},
        {"a program under a data name", ReleasePackage("base", {PackageEntry("skin/readme2.txt", Sample("unsigned.exe"))}),
         L"更新包中的skin\\readme2.txt未通过数字签名校验，更新已停止。"},
        // Thai, which code page 936 lacks: named as it is.
        {"a library named in Thai",
         ReleasePackage("base", {Utf8PackageEntry(L"plugins/\x0E1B\x0E25\x0E31\x0E4A\x0E01\x0E2D\x0E34\x0E19.dll",
                                                  Sample("unsigned.exe"))}),
         L"更新包中的plugins\\\x0E1B\x0E25\x0E31\x0E4A\x0E01\x0E2D\x0E34\x0E19.dll未通过数字签名校验，更新已停止。"},
        {"a signed library", ReleasePackage("helper"), nullptr},
        {"data under a library's name", ReleasePackage("notes"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
        ServeUpdate(c.package);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), c.said ? c.said : L"更新包下载完成!");
        PressButton(box, IDOK);
        if (!c.said) {
            ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
            EXPECT_EQ(VersionRecord(*folder), "3.20");
            EXPECT_TRUE(NewProgramStarted());
        } else {
            ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
            CloseWhileStuck();
            EXPECT_TRUE(folder->Exists(kPackageFile));
        }
        program.reset();
    }
}

TEST_F(Updater, TheCheckedFilesCannotBeChangedAndAFilePutInTheirPlaceIsNeverSwappedIn) {
    ServeUpdate(ReleasePackage("helper"));
    folder->WriteFile(L"unsigned.exe", Sample("unsigned.exe"));
    const auto previous = Contents(*folder);
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    // Checked, not yet in place: neither file may be written now.
    for (const wchar_t* name : {kStagedProgram, L"update\\helper.dll"}) {
        SCOPED_TRACE(platform::AnsiFromWide(name));
        HANDLE writer = CreateFileW(folder->File(name).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    }
    // The swap must be free to move them, so another file can take a name's place; it is not
    // the file that was checked, and the swap stops at it and undoes everything.
    ASSERT_TRUE(MoveFileW(folder->File(L"update\\helper.dll").c_str(), folder->File(L"update\\aside.dll").c_str()));
    ASSERT_TRUE(MoveFileW(folder->File(L"unsigned.exe").c_str(), folder->File(L"update\\helper.dll").c_str()));
    box = AnswerDoneAndWaitForTheNextBox(box, kRunDeadlineMs);
    ASSERT_TRUE(box) << "the refusal went unsaid";
    EXPECT_EQ(MessageBoxText(box), L"更新未能完成：无法写入helper.dll。已恢复原来的版本。");
    auto now = Contents(*folder);
    now["unsigned.exe"] = Sample("unsigned.exe");  // the test moved it
    EXPECT_TRUE(now == previous) << "the program folder changed";
    EXPECT_FALSE(folder->EverStarted(kMainExe));
    PressButton(box, IDOK);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
}

TEST_F(Updater, EndsEveryMainProgramOfItsOwnFolderAndNoOther) {
    folder->AddStandIn(kMainExe);
    std::vector<std::unique_ptr<RunningProgram>> own;
    for (int i = 0; i < 2; ++i) {
        DeleteFileW(folder->File(std::wstring(kMainExe) + L".started").c_str());
        own.push_back(std::make_unique<RunningProgram>(folder->File(kMainExe), L"--stay"));
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->Started(kMainExe); }));
    }
    ProgramFolder elsewhere(L"elsewhere");
    elsewhere.AddStandIn(kMainExe);
    RunningProgram stranger(elsewhere.File(kMainExe), L"--stay");
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return elsewhere.Started(kMainExe); }));
    PortalKnobs(R"({"path":"/update.txt","delay":2,"body":""})");
    Launch();
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [] { return RequestCount("/update.txt") > 0; }));
    for (const auto& mainProgram : own) {
        EXPECT_FALSE(mainProgram->Running()) << "still running when the manifest was asked for";
        EXPECT_EQ(mainProgram->ExitCode(), 0u);
    }
    EXPECT_TRUE(stranger.Running()) << "a program of the same name in another folder was ended";
    window = program->WaitForWindow(L"LumoraForm", kStepDeadlineMs);
    ASSERT_TRUE(window);
    CloseWhileStuck();
}

TEST_F(Updater, AVersionRecordThatCannotBeWrittenStopsTheUpdateAndIsSaid) {
    struct Case { const char* what; bool blockedInProgramFolder; std::vector<ZipTestEntry> more; const wchar_t* said; } cases[] = {
        // Found when the swap gets there: everything done so far is undone.
        {"a folder where the program folder's config.ini goes", true, {},
         L"更新未能完成：无法写入config.ini。已恢复原来的版本。"},
        // Found before anything moves: a folder where the staged record goes.
        {"a folder in the package where config.ini goes", false, {PackageEntry("config.ini/", "")}, kVersionNotRecorded},
        // One the release does not list is refused as such, before anything reads it (the INI
        // reader's own 64 KiB cap is tested with the reader).
        {"a config.ini in the package larger than 64 KiB", false,
         {PackageEntry("config.ini", "[Lumora影视]\r\n版本号=3.18\r\n" + std::string(64 * 1024, ';'))},
         L"更新包中的config.ini不在文件清单中，更新已停止。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        folder->AddStandIn(kMainExe);  // the installed program, which must stay
        if (c.blockedInProgramFolder) {
            ASSERT_TRUE(CreateDirectoryW(folder->File(L"config.ini").c_str(), nullptr));
        }
        ServeUpdate(ReleasePackage("base", c.more));
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        if (c.blockedInProgramFolder) {
            ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
            box = AnswerDoneAndWaitForTheNextBox(box, kRunDeadlineMs);
            ASSERT_TRUE(box) << "the failure went unsaid";
        }
        EXPECT_EQ(MessageBoxText(box), c.said);
        PressButton(box, IDOK);
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
        CloseWhileStuck();
        program.reset();
    }
}

TEST_F(Updater, APackageThatIsNotWhatTheManifestSaysIsRefused) {
    struct Case { const char* what; const char* offered; std::string package; const wchar_t* said; } cases[] = {
        // What a single lying manifest would otherwise record for good.
        {"an empty package offered as 99999", "99999", BuildZip({}), kNoMainProgram},
        {"a 3.25 program offered as 99999", "99999", Package(Sample("signed-right-3.25.exe")),
         L"新版Lumora影视.exe的版本(3.25)与服务器公布的版本不符，更新已停止。"},
        {"an older signed build offered as newer", "3.20", Package(Sample("signed-right-3.17.exe")),
         L"新版Lumora影视.exe的版本(3.17)与服务器公布的版本不符，更新已停止。"},
        // It would be taken for the update's own journal.
        {"a package bringing a journal", "3.20", ReleasePackage("base", {PackageEntry("update.journal", "begin")}),
         L"更新包中的update.journal占用了更新程序自用的名称，更新已停止。"},
        // Taken for the download's own: the next update would delete them or resume from them.
        {"a package bringing the package's name", "3.20",
         Package(Sample("signed-right.exe"), {PackageEntry("lumora影视升级程序.EXE", "not the package")}),
         L"更新包中的lumora影视升级程序.EXE占用了更新程序自用的名称，更新已停止。"},
        {"a package bringing its resume record", "3.20",
         Package(Sample("signed-right.exe"), {PackageEntry("Lumora影视升级程序.exe.resume", "not a record")}),
         L"更新包中的Lumora影视升级程序.exe.resume占用了更新程序自用的名称，更新已停止。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
        PortalPutFile(kPackageUrlPath, c.package);
        PortalPutFile("/update.txt", std::string("x|") + c.offered + "|" + PortalUrl() + kPackageUrlPath);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), c.said);
        PressButton(box, IDOK);
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
        CloseWhileStuck();  // 3.18 still recorded, nothing staged
        program.reset();
    }
}

// The release `name` with the file `utf8Name` given `content`, or left out when it is null.
std::string ReleaseChanged(const char* name, const std::string& utf8Name, const std::string* content) {
    std::vector<ZipTestEntry> entries = ReleaseEntries(name);
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const ZipTestEntry& e) { return e.name == utf8Name; });
    EXPECT_NE(entry, entries.end()) << "release " << name << " has no " << utf8Name;
    if (entry != entries.end() && content) entry->content = *content;
    if (entry != entries.end() && !content) entries.erase(entry);
    return BuildZip(entries);
}

TEST_F(Updater, APackageThatIsNotTheListedReleaseIsRefusedBeforeAnythingIsPlaced) {
    std::string payload = Listed("base", "data/payload.bin");
    payload[payload.size() / 2] ^= 0x01;  // the same size, one bit off
    const std::string longerReadme = std::string(kReadme) + ".";
    const std::string olderUpdater = Sample("signed-right-3.17.exe");
    struct Case { const char* what; std::string package; const wchar_t* said; } cases[] = {
        {"an extra file", ReleasePackage("base", {PackageEntry("skin/extra.txt", "not of the release")}),
         L"更新包中的skin\\extra.txt不在文件清单中，更新已停止。"},
        {"a missing file", ReleaseChanged("base", "skin/readme.txt", nullptr),
         L"更新包中缺少文件清单所列的skin\\readme.txt，更新已停止。"},
        {"a changed byte", ReleaseChanged("base", "data/payload.bin", &payload),
         L"更新包中的data\\payload.bin与文件清单不符，更新已停止。"},
        {"a changed size", ReleaseChanged("base", "skin/readme.txt", &longerReadme),
         L"更新包中的skin\\readme.txt与文件清单不符，更新已停止。"},
        // The current main program with an older signed updater in place of its release's.
        {"an older signed updater", ReleaseChanged("updater", "Pirvex.exe", &olderUpdater),
         L"更新包中的Pirvex.exe与文件清单不符，更新已停止。"},
        // A list that names an updater of another version than its own.
        {"a listed updater of another version", ReleasePackage("old-updater"),
         L"更新包中的Pirvex.exe的版本(3.17)与文件清单的版本(3.20)不符，更新已停止。"},
        // Signed by the publisher, of the advertised version, but no release's: a developer build.
        {"a main program without a list", Package(Sample("signed-right.exe")),
         L"新版Lumora影视.exe中没有有效的文件清单，更新已停止。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalReset();
        folder = std::make_unique<ProgramFolder>(FolderName());
        folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
        folder->AddStandIn(kMainExe);
        folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
        ASSERT_TRUE(CreateDirectoryW(folder->File(L"skin").c_str(), nullptr));
        folder->WriteFile(L"skin\\readme.txt", "the previous readme");
        ServeUpdate(c.package);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), c.said);
        PressButton(box, IDOK);
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
        CloseWhileStuck();  // the program folder byte for byte as it was, nothing staged
        EXPECT_FALSE(folder->EverStarted(kMainExe));
        program.reset();
    }
}

TEST_F(Updater, NothingOfARefusedPackageReachesTheNextUpdate) {
    // An unsigned library that unpacks fine, then an entry whose bytes do not match its CRC.
    ZipTestEntry damaged = PackageEntry("data/damaged.bin", "damaged content");
    damaged.crc = 0x12345678;
    ServeUpdate(ReleasePackage("base", {PackageEntry("atl.dll", Sample("unsigned.exe")), damaged}));
    Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !folder->Exists(L"update"); }))
        << "the staging folder of a failed extraction stays";
    CloseWhileStuck();
    program.reset();

    DeleteFileW(folder->File(kPackageFile).c_str());
    PortalReset();
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    EXPECT_FALSE(folder->Exists(L"update\\atl.dll")) << "an unchecked library waits beside the new program";
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_TRUE(NewProgramStarted());
    EXPECT_FALSE(folder->Exists(L"atl.dll"));
    ExpectNoLeftovers();
}

TEST_F(Updater, AFileHeldOpenDuringTheSwapUndoesEverythingAndIsSaid) {
    folder->AddStandIn(kMainExe);
    folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
    ASSERT_TRUE(CreateDirectoryW(folder->File(L"data").c_str(), nullptr));
    folder->WriteFile(L"data\\payload.bin", "the previous payload");
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    // Held without delete sharing, as another program reading it would, until the swap is over.
    platform::UniqueHandle held(CreateFileW(folder->File(L"data\\payload.bin").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    box = AnswerDoneAndWaitForTheNextBox(box, kRunDeadlineMs);
    ASSERT_TRUE(box) << "the failure went unsaid";
    EXPECT_EQ(MessageBoxText(box), L"更新未能完成：无法写入data\\payload.bin。已恢复原来的版本。");
    held.reset();
    PressButton(box, IDOK);
    ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !IsWindow(box); }));
    CloseWhileStuck();  // the previous version byte for byte, the record still 3.18
}

void Updater::ServeUpdateWhoseProgramStartsIn(const char* mode) {
    folder->AddStandIn(kMainExe);
    folder->WriteFile(L"config.ini", "[Lumora影视]\r\n版本号=3.18\r\n");
    // The updater's own file is swapped too: it moves aside while the updater runs, and back.
    // The release brings the mode file and a Pirvex.exe of its version.
    ServeUpdate(ReleasePackage(std::string("mode-").append(mode).c_str()));
}

TEST_F(Updater, ANewProgramThatEndsWithoutComingUpIsReplacedByThePreviousOneAndSaid) {
    ServeUpdateWhoseProgramStartsIn("exit");
    const auto previous = Contents(*folder);
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    box = AnswerDoneAndWaitForTheNextBox(box, kRunDeadlineMs);
    ASSERT_TRUE(box) << "the failure went unsaid";
    EXPECT_EQ(MessageBoxText(box), kNewProgramFailed);
    auto now = Contents(*folder);
    now.erase("Lumora影视.exe.started");  // both programs' starts
    EXPECT_TRUE(now == previous) << "the previous version is not back byte for byte";
    ExpectNoLeftovers();
    // Only the previous program can run now: the new one ended.
    EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->RunningNow(kMainExe); }))
        << "the previous program was not started again";
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
}

// One that runs and never comes up is not taken for a failure by the updater, which leaves it
// after its minute; but it is taken back at the start after its second start that never came up.
TEST_F(Updater, ANewProgramThatNeverComesUpIsLeftRunningAndTakenBackByTheLaterStarts) {
    ServeUpdateWhoseProgramStartsIn("hide");
    const auto previous = Contents(*folder);
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    // The minute the updater gives the new program, and some more.
    box = AnswerDoneAndWaitForTheNextBox(box, 90000);
    ASSERT_TRUE(box) << "the wait ended unsaid";
    EXPECT_EQ(MessageBoxText(box), kSlowStart);
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
    program.reset();
    EXPECT_TRUE(folder->Exists(L"update.backup")) << "the way back went before the new program came up";
    EXPECT_TRUE(folder->RunningNow(kMainExe)) << "a slow start was ended";
    // The user gives up on it, twice; each start is counted before it goes on.
    auto startsCounted = [&] {
        const std::string journal = folder->ReadFile(L"update.journal");
        int starts = 0;
        for (size_t at = journal.find("\r\nstart\r\n"); at != std::string::npos; at = journal.find("\r\nstart\r\n", at + 1))
            ++starts;
        return starts;
    };
    for (int start = 0; start < 2; ++start) {
        platform::TerminateProcessesByImagePath(folder->File(kMainExe));
        RunningProgram again(folder->File(kMainExe));
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return startsCounted() == start + 1; })) << "start not counted";
        EXPECT_TRUE(folder->Exists(L"update.backup"));
    }
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
    // The third start finds a version that never came up, takes it back and starts the previous.
    RunningProgram third(folder->File(kMainExe));
    ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [&] { return !folder->Exists(L"update.journal"); }))
        << "the version that never came up stays";
    ASSERT_TRUE(third.WaitForExit(kStepDeadlineMs)) << "the program run from a file taken back goes on";
    auto now = Contents(*folder);
    now.erase("Lumora影视.exe.started");
    EXPECT_TRUE(now == previous) << "the previous version is not back byte for byte";
    EXPECT_FALSE(folder->Exists(L"update.backup"));
    // The start that took it back ran from the new program's file, which it moved aside into the
    // staging folder, where the next update clears it away.
    EXPECT_TRUE(folder->Exists(kStagedProgram));
    EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return folder->RunningNow(kMainExe); }))
        << "the previous program was not started";
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
}

// A later release may name its window class otherwise, or show a plain window: up is up.
TEST_F(Updater, ANewProgramUpWithAWindowOfAnotherClassIsKept) {
    ServeUpdateWhoseProgramStartsIn("other");
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs)) << "the updater must close once the new program is up";
    EXPECT_EQ(program->FindMessageBox(), nullptr);
    EXPECT_TRUE(folder->ReadFile(kMainExe) == ListedMain("mode-other"));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
    // The updater's previous file, in the backup while it ran, goes once it has ended.
    EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !folder->Exists(L"update.journal"); }));
    ExpectNoLeftovers();
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
}

// The real new release finds a manifest newer again at its start (a release published while it
// was fetched): it shows its window rather than ask while its own update is still under way, and
// is kept; once that update has ended, its next start asks.
TEST_F(Updater, ANewReleaseThatFindsANewerOneAtItsStartComesUpAndIsKept) {
    folder->AddBuiltProgram(kMainExe, kMainExe);
    PortalPutFile(kPackageUrlPath, ReleasePackage("real"));
    PortalPutFile("/update.txt", std::string("Lumora|") + LUMORA_VERSION + "|" + PortalUrl() + kPackageUrlPath);
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    PortalPutFile("/update.txt", std::string("Lumora|99.0|") + PortalUrl() + kPackageUrlPath);
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs)) << "the updater must close once the new program is up";
    EXPECT_EQ(program->ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !folder->Exists(L"update.journal"); })) << "not confirmed";
    EXPECT_TRUE(folder->ReadFile(kMainExe) == ListedMain("real")) << "the new release was not kept";
    ExpectNoLeftovers();
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
    RunningProgram next(folder->File(kMainExe));
    HWND question = next.WaitForMessageBox(L"更新提示:", kRunDeadlineMs);
    ASSERT_TRUE(question) << "the newer release went unasked";
    PressButton(question, IDNO);
    EXPECT_TRUE(next.WaitForWindow(L"LumoraForm", kRunDeadlineMs));
}

// While one updater is at work (here at its question), a second one says so and ends, and
// touches nothing: not the download, not the staged files, not the program it would end.
TEST_F(Updater, ASecondUpdaterSaysOneIsUnderWayAndEndsTouchingNothing) {
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    const int fetched = RequestCount(kPackageUrlPath);
    RunningProgram second(folder->File(kUpdaterExe));
    HWND secondBox = second.WaitForMessageBox(kBoxTitle, kStepDeadlineMs);
    ASSERT_TRUE(secondBox);
    EXPECT_EQ(MessageBoxText(secondBox), kAnotherUpdate);
    PressButton(secondBox, IDOK);
    ASSERT_TRUE(second.WaitForExit(kStepDeadlineMs));
    EXPECT_EQ(RequestCount(kPackageUrlPath), fetched);
    EXPECT_TRUE(folder->ReadFile(kStagedProgram) == ListedMain("base")) << "the first one's staged files changed";
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_EQ(VersionRecord(*folder), "3.20");
    ExpectNoLeftovers();
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
}

// An undo that could not put a file back leaves its journal and backup: the next run stages
// nothing, fetches nothing, deletes nothing, and says why.
TEST_F(Updater, AnEarlierUpdateThatCouldNotBeUndoneStopsTheNextRunAndKeepsItsBackup) {
    ASSERT_TRUE(platform::CreateFolderTree(folder->File(L"skin")));
    folder->WriteFile(L"skin\\readme.txt", "new");
    ASSERT_TRUE(platform::CreateFolderTree(folder->File(L"update.backup\\skin")));
    folder->WriteFile(L"update.backup\\skin\\readme.txt", "previous");
    folder->WriteFile(L"update.journal", "update 3.20\r\nfile 1 skin\\readme.txt\r\nbegin\r\nplace 0\r\nundo\r\n");
    ServeUpdate(ReleasePackage("base"));
    {
        // Held as a program holds a file it has open: it cannot be replaced.
        platform::UniqueHandle holder(CreateFileW(folder->File(L"skin\\readme.txt").c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        Start();
        HWND box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(MessageBoxText(box), kUnsettled);
        EXPECT_EQ(RequestCount(kPackageUrlPath), 0);
        EXPECT_EQ(folder->ReadFile(L"update.backup\\skin\\readme.txt"), "previous");
        PressButton(box, IDOK);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
    }
    // Once the file is free, the next run puts the previous one back and updates.
    program.reset();
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
    EXPECT_EQ(folder->ReadFile(L"skin\\readme.txt"), "previous");
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_EQ(folder->ReadFile(L"skin\\readme.txt"), kReadme);
    ExpectNoLeftovers();
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
}

// An entry folder of short-name shape would land inside "update.backup" on a volume that makes
// short names, where an undo would take it for the previous version's file.
TEST_F(Updater, AnEntryNamedLikeTheUpdatesOwnShortNameIsRefusedAndChangesNothing) {
    ServeUpdate(ReleasePackage("base", {PackageEntry("UPDATE~1.BAC/Lumora影视.exe", Sample("unsigned.exe"))}));
    Start();
    ASSERT_TRUE(window);
    ExpectTheMessage(kExtractionRefused);
    CloseWhileStuck();
    EXPECT_FALSE(folder->Exists(L"update"));
}

// The installed release, as its installer leaves it: every file of `release`.
void InstallRelease(ProgramFolder& folder, const char* release) {
    for (const ZipTestEntry& entry : ReleaseEntries(release)) {
        const std::wstring name = platform::WideFromAnsi(WindowsPath(entry.name));
        platform::CreateFolderTree(platform::ParentFolder(folder.File(name)));
        folder.WriteFile(name, entry.content);
    }
}

// A file of the installed release that the new one no longer lists goes with the update, and
// comes back with the previous version when the new program fails.
TEST_F(Updater, AFileTheNewReleaseDropsGoesAndComesBackWithAnUndo) {
    InstallRelease(*folder, "notes");
    ASSERT_TRUE(folder->Exists(L"notes.dll"));
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(MessageBoxText(box), L"更新包下载完成!");
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_FALSE(folder->Exists(L"notes.dll")) << "the folder holds old and new";
    EXPECT_TRUE(folder->ReadFile(kMainExe) == ListedMain("base"));
    ExpectNoLeftovers();
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
    program.reset();

    folder = std::make_unique<ProgramFolder>(FolderName());
    folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
    InstallRelease(*folder, "notes");
    const auto previous = Contents(*folder);
    ServeUpdate(ReleasePackage("mode-exit"));
    Start();
    box = WaitForBox();
    ASSERT_TRUE(box);
    box = AnswerDoneAndWaitForTheNextBox(box, kRunDeadlineMs);
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBoxText(box), kNewProgramFailed);
    auto now = Contents(*folder);
    now.erase("Lumora影视.exe.started");
    EXPECT_TRUE(now == previous) << "the previous version is not back byte for byte";
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kStepDeadlineMs));
    platform::TerminateProcessesByImagePath(folder->File(kMainExe));
}

// Points where a run is ended as a power cut would end it: right after its N-th journal record,
// or right before its N-th file step (a folder made, a copy, a move, a deletion).
const wchar_t kAfterRecord[] = L"PIRVEX_END_AFTER_JOURNAL_RECORD";
const wchar_t kAtFileStep[] = L"PIRVEX_END_AT_FILE_STEP";

// `program` started with `setting` at `at`.
std::unique_ptr<RunningProgram> StartEndedAt(const std::wstring& program, const wchar_t* setting, int at) {
    SetEnvironmentVariableW(setting, std::to_wstring(at).c_str());
    auto run = std::make_unique<RunningProgram>(program);
    SetEnvironmentVariableW(setting, nullptr);
    return run;
}

// This build's real programs, as the installed version and, signed, as the package of an update
// that repairs it; the updater is ended at every journal record and every file step. Where it was
// ended at a file step, the next start of the main program is ended at its own step of the same
// number, inside the undo or the finish. The start after leaves one whole version, and comes up.
TEST_F(Updater, ASwapBrokenOffAnywhereLeavesOneWholeVersionAtTheNextStart) {
    // This build's main program with the list of the release: Pirvex.exe and skin/readme.txt.
    const std::string newMain = ListedMain("real"), newUpdater = Sample("signed-right-updater.exe");
    const std::string package = ReleasePackage("real");
    const std::string manifest = std::string("Lumora|") + LUMORA_VERSION + "|" + PortalUrl() + kPackageUrlPath;
    bool sawPrevious = false, sawNew = false;
    for (const wchar_t* setting : {kAfterRecord, kAtFileStep}) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(platform::AnsiFromWide(setting) + " " + std::to_string(at));
            ASSERT_LT(at, 80);
            PortalReset();
            folder = std::make_unique<ProgramFolder>(FolderName());
            folder->AddBuiltProgram(kUpdaterExe, kUpdaterExe);
            folder->AddBuiltProgram(kMainExe, kMainExe);
            const auto previous = Contents(*folder);
            PortalPutFile(kPackageUrlPath, package);
            // The same version, so the main program asks nothing at its next start.
            PortalPutFile("/update.txt", manifest);
            program = StartEndedAt(folder->File(kUpdaterExe), setting, at);
            HWND box = WaitForBox();
            ASSERT_TRUE(box);
            PressButton(box, IDOK);
            ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
            const bool ranToItsEnd = program->ExitCode() == 0;
            if (!ranToItsEnd) {
                ASSERT_EQ(program->ExitCode(), common::kPowerCutExitCode) << "not ended at its cut";
            }
            program.reset();
            // Kept running until the journal is settled: a version that waits to be seen up is
            // confirmed only once this start's window is on the screen.
            std::unique_ptr<RunningProgram> next;
            if (!ranToItsEnd && setting == kAtFileStep) {
                // Ended inside its recovery, or up once that had fewer steps.
                next = StartEndedAt(folder->File(kMainExe), setting, at);
                HWND up = nullptr;
                ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [&] {
                    return !next->Running() || (up = FindTopLevel(next->pid(), L"LumoraForm")) != nullptr;
                }));
                if (!up) {
                    EXPECT_EQ(next->ExitCode(), common::kPowerCutExitCode) << "the cut start ended otherwise";
                } else {
                    EXPECT_TRUE(WaitUntil(kRunDeadlineMs, [&] { return !folder->Exists(L"update.journal"); }));
                }
                next.reset();
            }
            if (!ranToItsEnd) {
                next = std::make_unique<RunningProgram>(folder->File(kMainExe));
                ASSERT_TRUE(next->WaitForWindow(L"LumoraForm", kRunDeadlineMs)) << "the main program did not come up";
            }
            ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [&] { return !folder->Exists(L"update.journal"); }));
            next.reset();
            ExpectNoLeftovers();
            std::map<std::string, std::string> now = Contents(*folder);
            if (now == previous) {
                sawPrevious = true;
            } else {
                sawNew = true;
                EXPECT_EQ(VersionRecord(*folder), LUMORA_VERSION);
                now.erase("config.ini");
                const std::map<std::string, std::string> whole = {
                    {"Lumora影视.exe", newMain}, {"Pirvex.exe", newUpdater}, {"skin/readme.txt", kReadme}};
                EXPECT_TRUE(now == whole) << "neither version whole";
            }
            if (ranToItsEnd) break;
        }
    }
    EXPECT_TRUE(sawPrevious && sawNew);
}

// A program folder whose path has a space: "...\upd space\Lumora影视.exe" unquoted would
// start "...\upd.exe" instead, so a decoy waits there.
long long BytesSentFor(const std::string& path) {
    long long sum = 0;
    for (long long n : PortalBytesSent(path)) sum += n;
    return sum;
}

class UpdaterResume : public Updater {
protected:
    // Kills the updater once its percent label reads 60 or more; returns the record it left.
    platform::download::ResumeRecord KillPastSixtyPercent(const std::string& package) {
        ServeUpdate(package);
        PortalKnobs(R"({"path":"/pkg/update.zip","throttle":60000})");
        UpdaterView view = Start();
        EXPECT_TRUE(WaitUntil(4 * kRunDeadlineMs, [&] { return _wtoi(view.Percent().c_str()) >= 60; }));
        program.reset();  // as the task manager or a power cut ends it
        platform::download::ResumeRecord record;
        EXPECT_TRUE(platform::download::ReadResumeRecord(folder->File(kPackageFile), PortalUrl() + kPackageUrlPath, record));
        PortalReset();  // the throttle and the log go, the files stay
        return record;
    }
    // Runs the updater again to the done box, noting the first percent it shows; checks the
    // package it saved, then lets the update finish.
    void RunToTheEnd(const std::string& served, int& firstPercent) {
        PortalKnobs(R"({"path":"/pkg/update.zip","throttle":250000})");
        UpdaterView view = Start();
        firstPercent = -1;
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil(kRunDeadlineMs, [&] {
            std::wstring percent = view.Percent();
            if (firstPercent < 0 && !percent.empty()) firstPercent = _wtoi(percent.c_str());
            box = program->FindMessageBox();
            return box != nullptr;
        }));
        EXPECT_EQ(MessageBoxText(box), L"更新包下载完成!");
        EXPECT_TRUE(folder->ReadFile(kPackageFile) == served) << "not the served package, byte for byte";
        EXPECT_FALSE(folder->Exists(kPackageRecord));
        PressButton(box, IDOK);
        ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
        EXPECT_EQ(VersionRecord(*folder), "3.20");
        EXPECT_TRUE(NewProgramStarted());
        EXPECT_FALSE(folder->Exists(kPackageFile));
        ExpectNoLeftovers();
    }
};

TEST_F(UpdaterResume, AKilledRunsDownloadIsContinuedByTheNextRunWithOnlyWhatIsMissing) {
    // Several megabytes: a throttled download of it stands past half-way for seconds.
    const std::string package = ReleasePackage("large");
    platform::download::ResumeRecord record = KillPastSixtyPercent(package);
    int64_t missing = 0;
    for (const auto& gap : platform::download::MissingRanges(record)) missing += gap.end - gap.begin;
    ASSERT_GT(missing, 0);
    int firstPercent = 0;
    RunToTheEnd(package, firstPercent);
    EXPECT_EQ(BytesSentFor(kPackageUrlPath), missing) << "asked for more than the file lacked";
    EXPECT_GE(firstPercent, static_cast<int>((record.total - missing) * 100 / record.total))
        << "the percent started again below what the file had";
}

TEST_F(UpdaterResume, APackageReplacedOnTheServerIsFetchedWhole) {
    KillPastSixtyPercent(ReleasePackage("large"));
    const std::string replaced = ReleasePackage("large-later");
    PortalPutFile(kPackageUrlPath, replaced);
    int firstPercent = 0;
    RunToTheEnd(replaced, firstPercent);
    // The first answer, the whole new file instead of the part asked for, is dropped at once.
    EXPECT_GE(BytesSentFor(kPackageUrlPath), static_cast<long long>(replaced.size()));
}

TEST_F(UpdaterResume, AServerBusyInTheMiddleOfTheDownloadIsWaitedForAndTheUpdateCompletes) {
    const std::string package = ReleasePackage("large");
    ServeUpdate(package);
    // Connection 1's answer breaks off early in its range, and when it asks again the server is
    // busy for a while; the other four connections' answers come as usual.
    PortalKnobs(R"({"path":"/pkg/update.zip","script":[{"cut_after":200000},{},{},{},{},)"
                R"({"status":503,"body":"","retry_after":"2"}]})");
    int firstPercent = 0;
    RunToTheEnd(package, firstPercent);
    const std::string log = PortalLog();
    size_t busy = 0;
    for (size_t at = log.find("\"status\": 503"); at != std::string::npos; at = log.find("\"status\": 503", at + 1)) ++busy;
    EXPECT_EQ(busy, 1u);
    EXPECT_EQ(RequestCount(kPackageUrlPath), 7) << "five ranges, the busy answer and the rest of the broken range";
    EXPECT_EQ(BytesSentFor(kPackageUrlPath), static_cast<long long>(package.size())) << "bytes fetched twice";
}

TEST_F(Updater, ADownloadOfNoOneKnownPackageOrFromElsewhereUnpacksNothing) {
    const std::string package = ReleasePackage("base");
    const wchar_t kNotOneFile[] = L"服务器发来的更新包前后不一致，已停止下载。";
    struct Case {
        const char* name;
        std::string knobs;
        const wchar_t* message;
        bool laidOut;  // the file was made before the failure: it stays, with its record
    } cases[] = {
        {"unknown total", R"("claimed_total":"*")", kNotOneFile, false},
        {"total that changes", R"("claimed_total_from":1,"claimed_total":)" + std::to_string(package.size() + 1000),
         kNotOneFile, true},
        {"authentication asked for", R"("challenge":true)", L"服务器要求登录(401)，无法下载更新包。更新已停止。", false},
        {"redirect to ftp", R"("redirect":"ftp://127.0.0.1/pkg/update.zip")",
         L"服务器把更新包的下载转向了不安全或不被接受的地址，已拒绝。更新已停止。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortalReset();
        ServeUpdate(package);
        PortalKnobs(R"({"path":"/pkg/update.zip",)" + c.knobs + "}");
        Start();
        ASSERT_TRUE(window);
        ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
        ExpectTheMessage(c.message);
        CloseWhileStuck();
        EXPECT_FALSE(folder->Exists(L"update"));
        EXPECT_EQ(folder->Exists(kPackageFile), c.laidOut);
        EXPECT_EQ(folder->Exists(kPackageRecord), c.laidOut);
        EXPECT_EQ(PortalLog().find("\"Authorization\""), std::string::npos) << "credentials were sent";
        program.reset();
        DeleteFileW(folder->File(kPackageFile).c_str());
        DeleteFileW(folder->File(kPackageRecord).c_str());
    }
}

// A name of `levels` folders "d/d/…/" ending in a file.
std::string DeepName(size_t levels) {
    std::string name;
    for (size_t i = 0; i < levels; ++i) name += "d/";
    return name + "f.txt";
}

TEST_F(Updater, APackageBeyondTheLimitsIsRefusedBeforeAnythingIsWrittenAndTheClosedUpdaterEnds) {
    ZipTestEntry bomb = ZeroFilledEntry("data/bomb.bin", PIRVEX_MAX_UNPACKED_BYTES + 1);
    const std::string tooLongForTheBackup(MAX_PATH - folder->File(L"update").size() - 2 - 3, 'n');
    struct Case {
        const char* name;
        std::string package;
    } cases[] = {
        // The longest name an entry can have, nearly all of it folders.
        {"64 KiB name", ReleasePackage("base", {PackageEntry(DeepName(32765).c_str(), "deep")})},
        {"1,000 levels", ReleasePackage("base", {PackageEntry(DeepName(1000).c_str(), "deep")})},
        {"40 levels", ReleasePackage("base", {PackageEntry(DeepName(40).c_str(), "deep")})},
        // Deflated zeros: a few megabytes of package that unpack past the output limit.
        {"deflate bomb", BuildZip({PackageEntry("Lumora影视.exe", ListedMain("base")), bomb}, true)},
        // Its path fits MAX_PATH under "update" but not under "update.backup", where the swap
        // would copy the file it replaces; a few units of room keep it clear of either limit.
        {"a name too long for the backup folder",
         ReleasePackage("base", {PackageEntry(tooLongForTheBackup.c_str(), "long")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortalReset();
        ServeUpdate(c.package);
        UpdaterView view = Start();
        ASSERT_TRUE(window);
        ASSERT_TRUE(AnswersEnded(kPackageUrlPath));
        ASSERT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return view.Percent() == L"100"; }));
        // Refused as a whole: no folder of the entry and no byte of the bomb, and the window
        // answers all along.
        EXPECT_TRUE(WaitUntil(kStepDeadlineMs, [&] { return !folder->Exists(L"update"); }));
        EXPECT_FALSE(folder->Exists(L"update\\d"));
        EXPECT_NE(view.ExtractionBar(), -1);
        EXPECT_LT(view.ExtractionBar(), 100);
        ExpectTheMessage(kExtractionRefused);
        CloseWhileStuck();  // and its exit code says no handler was still at work
        program.reset();
        DeleteFileW(folder->File(kPackageFile).c_str());
    }
}

class UpdaterInFolderWithSpace : public Updater {
protected:
    std::wstring FolderName() const override { return L"upd space"; }
    void TearDown() override {
        Updater::TearDown();
        DeleteFileW(decoy.c_str());
        DeleteFileW((decoy + L".started").c_str());
    }
    std::wstring decoy;
};

TEST_F(UpdaterInFolderWithSpace, StartsTheUpdatedProgramAndNoOther) {
    std::wstring parent = folder->path().substr(0, folder->path().find_last_of(L'\\'));
    decoy = parent + L"\\upd.exe";
    folder->AddStandIn(L"decoy.exe");
    ASSERT_TRUE(MoveFileW(folder->File(L"decoy.exe").c_str(), decoy.c_str()));
    ServeUpdate(ReleasePackage("base"));
    Start();
    HWND box = WaitForBox();
    ASSERT_TRUE(box);
    PressButton(box, IDOK);
    ASSERT_TRUE(program->WaitForExit(kRunDeadlineMs));
    EXPECT_TRUE(NewProgramStarted());
    EXPECT_EQ(GetFileAttributesW((decoy + L".started").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
