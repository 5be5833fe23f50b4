#include "main/browser_emulation.h"

#include <string>

#include "platform/file_moves.h"
#include "platform/registry_key.h"

namespace lumora {

const wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
const wchar_t kPagesAtDisplayScaleKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_96DPI_PIXEL";

namespace {

// The control matches entries by the running file's name, so a renamed copy is listed as it is.
bool ListRunningProgram(const wchar_t* list, unsigned long value) {
    const std::wstring path = platform::RunningProgramPath();
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    platform::RegistryKey key;
    return key.Create(list) && key.SetNumber(name.c_str(), value);
}

}  // namespace

bool ListForNewestDocumentMode() { return ListRunningProgram(kBrowserEmulationKey, kNewestDocumentMode); }

bool ListForPagesAtDisplayScale() { return ListRunningProgram(kPagesAtDisplayScaleKey, 1); }

}  // namespace lumora
