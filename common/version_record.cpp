/*
 * Reads and writes one ini entry, the version text, under a section and key that both directions
 * share.
 */
#include "common/version_record.h"

#include "lumora_settings.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace common {
namespace {
const char kSection[] = "Lumora影视";
const char kKey[] = "版本号";
}  // namespace

const char kDefaultVersion[] = LUMORA_VERSION;

// The separator is added here, so `folder` comes without a trailing backslash.
std::wstring VersionRecordPathIn(const std::wstring& folder) { return folder + L"\\config.ini"; }

std::wstring VersionRecordPath() { return VersionRecordPathIn(platform::ProgramFolder()); }

std::string ReadVersionRecord(const std::wstring& iniPath) {
    return platform::IniRead(iniPath, kSection, kKey, kDefaultVersion);
}

bool WriteVersionRecord(const std::string& text, const std::wstring& iniPath) {
    return platform::IniWrite(iniPath, kSection, kKey, text);
}

}  // namespace common
