/*
 * Writes the new version into the installer's registry entry, but only after the entry's install
 * location has been matched with the program folder.
 */
#include "updater/uninstall_entry.h"

#include <windows.h>

#include "platform/folder_tree.h"
#include "platform/registry_key.h"
#include "platform/text.h"

namespace pirvex {
namespace {

const wchar_t kEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumora影视";

std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

}  // namespace

bool RecordDisplayVersion(const std::wstring& programFolder, const std::string& version) {
    platform::RegistryKey entry;
    if (!entry.Open(kEntryKey)) return false;
    std::wstring location = WithoutTrailingSeparator(entry.Text(L"InstallLocation"));
    // An entry without a location cannot be tied to this folder, so it is left alone.
    if (location.empty() || !platform::SameName(location, WithoutTrailingSeparator(programFolder))) return false;
    return entry.SetText(L"DisplayVersion", platform::WideFromAnsi(version));
}

}  // namespace pirvex
