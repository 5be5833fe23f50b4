#include "common/update_layout.h"

#include "platform/folder_tree.h"

namespace common {

const wchar_t kMainProgramFile[] = L"Lumora影视.exe";
const wchar_t kUpdaterFile[] = L"Pirvex.exe";

UpdateLayout::UpdateLayout(const std::wstring& programFolder)
    : folder(programFolder),
      staging(programFolder + L"\\update"),
      backup(programFolder + L"\\update.backup"),
      journal(programFolder + L"\\update.journal") {}

bool UpdateLayout::IsReservedName(const std::wstring& name) {
    for (const wchar_t* reserved : {L"update", L"update.backup", L"update.journal"})
        if (platform::SameName(name, reserved)) return true;
    return false;
}

}  // namespace common
