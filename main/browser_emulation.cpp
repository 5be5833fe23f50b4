#include "main/browser_emulation.h"

#include <string>

#include "platform/file_moves.h"
#include "platform/registry_key.h"

namespace lumora {

const wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

bool ListForNewestDocumentMode() {
    // The control matches entries by the running file's name, so a renamed copy is listed as it is.
    const std::wstring path = platform::RunningProgramPath();
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    platform::RegistryKey key;
    return key.Create(kBrowserEmulationKey) && key.SetNumber(name.c_str(), kNewestDocumentMode);
}

}  // namespace lumora
