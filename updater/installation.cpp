#include "updater/installation.h"

#include "common/update_layout.h"
#include "common/update_swap.h"
#include "platform/form.h"
#include "platform/process.h"
#include "platform/text.h"
#include "updater/uninstall_entry.h"

namespace pirvex {
namespace {

std::wstring MainProgramPath(const std::wstring& programFolder) {
    return programFolder + L"\\" + common::kMainProgramFile;
}

// Running main programs hold their files: the one of the program folder, and one that an
// earlier updater started from the staging folder.
void EndMainPrograms(const std::wstring& programFolder) {
    platform::TerminateProcessesByImagePath(MainProgramPath(programFolder));
    platform::TerminateProcessesByImagePath(MainProgramPath(common::UpdateLayout(programFolder).staging));
}

}  // namespace

InstallResult InstallAndStart(const std::wstring& programFolder, const std::string& version,
                              const std::atomic<bool>& stop) {
    InstallResult result;
    EndMainPrograms(programFolder);
    common::UpdateSwap swap(programFolder);
    switch (swap.Install(version, result.failedFile)) {
    case common::UpdateSwap::Outcome::Installed: break;
    case common::UpdateSwap::Outcome::Undone: result.outcome = InstallOutcome::SwapFailed; return result;
    case common::UpdateSwap::Outcome::NotUndone: result.outcome = InstallOutcome::NotRestored; return result;
    }
    platform::StartedProgram program;
    platform::WindowWait wait = platform::WindowWait::Ended;
    if (platform::StartProgram(platform::QuotedPath(MainProgramPath(programFolder)), program))
        wait = platform::WaitForWindow(program, platform::kFormClass, kNewProgramWindowMs, &stop);
    if (wait == platform::WindowWait::Stopped) {
        result.outcome = InstallOutcome::Stopped;
        return result;
    }
    if (wait == platform::WindowWait::Shown) {
        // Whatever stays in use now (this updater's previous program file) the next start removes.
        swap.Finish();
        RecordDisplayVersion(programFolder, version);
        return result;
    }
    if (program.process) platform::EndProgram(program);
    if (!swap.Undo()) {
        result.outcome = InstallOutcome::NotRestored;
        return result;
    }
    platform::RunProgram(platform::QuotedPath(MainProgramPath(programFolder)));
    result.outcome = InstallOutcome::NewProgramFailed;
    return result;
}

std::string InstallMessage(const InstallResult& result) {
    switch (result.outcome) {
    case InstallOutcome::Started:
    case InstallOutcome::Stopped: return {};
    case InstallOutcome::SwapFailed:
        return "更新未能完成：无法写入" + platform::AnsiFromWide(result.failedFile) + "。已恢复原来的版本。";
    case InstallOutcome::NewProgramFailed: return "新版Lumora影视未能启动，已恢复原来的版本。";
    case InstallOutcome::NotRestored:
        return "更新未能完成，原来的版本尚未完全恢复；下次启动Lumora影视时将继续恢复。";
    }
    return {};
}

}  // namespace pirvex
