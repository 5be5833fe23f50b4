/*
 * Derives an update's paths by appending fixed names to the program folder. The backup path is
 * longer than the staging path by the 7 units of ".backup", whatever the folder, and
 * SwapPathGrowth returns just that.
 */
#include "common/update_layout.h"

#include "platform/download/resume_file.h"
#include "platform/folder_tree.h"

namespace common {

const wchar_t kMainProgramFile[] = L"Lumora影视.exe";
const wchar_t kUpdaterFile[] = L"Pirvex.exe";
const wchar_t kPackageFile[] = L"Lumora影视升级程序.exe";

UpdateLayout::UpdateLayout(const std::wstring& programFolder)
    : folder(programFolder),
      staging(programFolder + L"\\update"),
      backup(programFolder + L"\\update.backup"),
      journal(programFolder + L"\\update.journal") {}

bool UpdateLayout::IsReservedName(const std::wstring& name) {
    // The resume records' names are asked of the download code, not spelled out, so they cannot
    // drift from the ones it uses.
    for (const std::wstring& reserved : {std::wstring(L"update"), std::wstring(L"update.backup"),
                                         std::wstring(L"update.journal"), std::wstring(kPackageFile),
                                         platform::download::ResumeRecordPath(kPackageFile),
                                         platform::download::FreshResumeRecordPath(kPackageFile)})
        if (platform::SameName(name, reserved)) return true;
    return false;
}

// A staged file at "<folder>\update\<relative>" is backed up at "<folder>\update.backup\<relative>"
// and placed at the shorter "<folder>\<relative>"; the journal's name is fixed.
size_t UpdateLayout::SwapPathGrowth() const { return backup.size() - staging.size(); }

}  // namespace common
