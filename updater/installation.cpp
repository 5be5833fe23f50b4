/*
 * Starts the new main program after a swap and settles the swap by what is seen of it.
 * InstallAndStart and StartInstalled both end the running main programs first and then share
 * AwaitNewProgram; the former installs the update in between, the latter is given a swap already
 * in place. A program that comes up gets the swap confirmed, one that ends gets it undone, and a
 * stop or a slow start leaves it open.
 */
#include "updater/installation.h"

#include "common/update_layout.h"
#include "common/update_lock.h"
#include "platform/process.h"
#include "platform/text.h"
#include "updater/uninstall_entry.h"

namespace pirvex {
namespace {

std::wstring MainProgramPath(const std::wstring& programFolder) {
    return programFolder + L"\\" + common::kMainProgramFile;
}

InstallResult AwaitNewProgram(const std::wstring& programFolder, common::UpdateSwap& swap,
                              const std::atomic<bool>& stop) {
    InstallResult result;
    // Made before the start, so that a program up and gone within one look is still heard.
    const std::wstring upName = common::MainProgramUpEventName(programFolder);
    platform::UniqueHandle up(CreateEventW(nullptr, TRUE, FALSE, upName.c_str()));
    // The event is manual-reset, and CreateEventW opens one that already exists under this name:
    // were that still signalled, the wait would take an old signal for the new program's.
    if (up) ResetEvent(up.get());
    platform::StartedProgram program;
    // Ended stands unless the wait says otherwise, so a failed event or a failed start leads to
    // the undo below.
    platform::WindowWait wait = platform::WindowWait::Ended;
    if (up && platform::StartProgram(platform::QuotedPath(MainProgramPath(programFolder)), program))
        wait = platform::WaitForWindow(program, up.get(), kNewProgramUpMs, &stop);
    switch (wait) {
    case platform::WindowWait::Shown:
        // Whatever stays in use now (this updater's previous program file) the next start removes.
        if (swap.Confirm()) {
            swap.Finish();
            RecordDisplayVersion(programFolder, swap.version());
        }
        return result;
    // Stopped and TimedOut leave the swap as it is: the program may still be running from the new
    // files.
    case platform::WindowWait::Stopped: result.outcome = InstallOutcome::Stopped; return result;
    case platform::WindowWait::TimedOut: result.outcome = InstallOutcome::SlowStart; return result;
    case platform::WindowWait::Ended: break;
    }
    if (!swap.Undo()) {
        result.outcome = InstallOutcome::NotRestored;
        return result;
    }
    // The same path as started above, which names the previous program now that the undo has
    // succeeded.
    platform::RunProgram(platform::QuotedPath(MainProgramPath(programFolder)));
    result.outcome = InstallOutcome::NewProgramFailed;
    return result;
}

}  // namespace

void EndMainPrograms(const std::wstring& programFolder) {
    platform::TerminateProcessesByImagePath(MainProgramPath(programFolder));
    platform::TerminateProcessesByImagePath(MainProgramPath(common::UpdateLayout(programFolder).staging));
}

InstallResult InstallAndStart(const std::wstring& programFolder, common::StagedUpdate update,
                              const std::atomic<bool>& stop) {
    InstallResult result;
    EndMainPrograms(programFolder);
    common::UpdateSwap swap(programFolder);
    switch (swap.Install(std::move(update), result.failedFile)) {
    case common::UpdateSwap::Outcome::Installed: return AwaitNewProgram(programFolder, swap, stop);
    case common::UpdateSwap::Outcome::Undone: result.outcome = InstallOutcome::SwapFailed; return result;
    case common::UpdateSwap::Outcome::NotUndone: result.outcome = InstallOutcome::NotRestored; return result;
    }
    return result;
}

InstallResult StartInstalled(const std::wstring& programFolder, common::UpdateSwap& swap,
                             const std::atomic<bool>& stop) {
    EndMainPrograms(programFolder);
    return AwaitNewProgram(programFolder, swap, stop);
}

std::wstring InstallMessage(const InstallResult& result) {
    using platform::WideFromAnsi;
    switch (result.outcome) {
    case InstallOutcome::Started:
    case InstallOutcome::Stopped: return {};
    case InstallOutcome::SwapFailed:
        // The file name is joined in as UTF-16 between the converted pieces, so it keeps
        // characters the ANSI code page lacks.
        return WideFromAnsi("更新未能完成：无法写入") + result.failedFile + WideFromAnsi("。已恢复原来的版本。");
    case InstallOutcome::NewProgramFailed: return WideFromAnsi("新版Lumora影视未能启动，已恢复原来的版本。");
    case InstallOutcome::NotRestored:
        return WideFromAnsi("更新未能完成，原来的版本尚未完全恢复；下次启动Lumora影视时将继续恢复。");
    case InstallOutcome::SlowStart:
        return WideFromAnsi(
            "新版Lumora影视已安装，正在启动；它启动后更新即告完成。若它始终无法启动，下次启动时将恢复原来的版本。");
    }
    return {};
}

}  // namespace pirvex
