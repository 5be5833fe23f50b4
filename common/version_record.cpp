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

std::string VersionRecordPathIn(const std::string& folder) { return folder + "\\config.ini"; }

std::string VersionRecordPath() { return VersionRecordPathIn(platform::ProgramFolder()); }

std::string ReadVersionRecord(const std::string& iniPath) {
    return platform::IniRead(iniPath, kSection, kKey, kDefaultVersion);
}

bool WriteVersionRecord(const std::string& text, const std::string& iniPath) {
    return platform::IniWrite(iniPath, kSection, kKey, text);
}

}  // namespace common
