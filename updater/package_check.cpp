#include "updater/package_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/manifest.h"
#include "common/update_layout.h"
#include "common/version_record.h"
#include "lumora_settings.h"
#include "platform/folder_tree.h"
#include "platform/key_pins.h"
#include "platform/program_image.h"
#include "platform/program_version.h"
#include "platform/text.h"
#include "platform/trust.h"

namespace pirvex {
namespace {

bool SameVersion(const std::string& a, const std::string& b) {
    return std::fabs(common::VersionNumber(a) - common::VersionNumber(b)) <= 1e-7;
}

// The build's pins, read once. The configure step refuses a malformed pin; were one to get here
// anyway, it pins no key at all rather than every key.
const std::optional<std::vector<platform::KeyPin>>& PublisherKeyPins() {
    static const std::optional<std::vector<platform::KeyPin>> pins = platform::ParseKeyPins(PIRVEX_PUBLISHER_PIN);
    return pins;
}

bool SignedByPublisher(const platform::LockedFile& file, const std::string& publisher) {
    const std::optional<std::vector<platform::KeyPin>>& pins = PublisherKeyPins();
    return pins && platform::VerifyPublisherSignature(file, publisher, *pins);
}

}  // namespace

std::string InstalledVersion(const std::wstring& programFolder) {
    std::string version;
    if (platform::ReadProductVersion(programFolder + L"\\" + common::kMainProgramFile, version)) return version;
    return common::ReadVersionRecord(common::VersionRecordPathIn(programFolder));
}

bool CheckedPackage::CheckImage(const std::wstring& path, const std::string& publisher, bool& isImage) {
    platform::LockedFile file;
    // A file someone holds open for writing could change after the check: refused like a bad one.
    isImage = true;
    if (!file.Open(path)) return false;
    isImage = platform::IsProgramImage(file);
    if (!isImage) return true;
    if (!SignedByPublisher(file, publisher)) return false;
    held_.push_back(std::move(file));
    return true;
}

PackageCheck CheckedPackage::Check(const std::wstring& staging, const std::wstring& programFolder,
                                   const std::string& advertisedVersion, const std::string& publisher) {
    PackageCheck check;
    const std::wstring mainProgram = staging + L"\\" + common::kMainProgramFile;
    if (!platform::IsFile(mainProgram)) {
        check.verdict = PackageVerdict::NoMainProgram;
        return check;
    }
    const std::vector<platform::TreeEntry> staged = platform::ListTree(staging);
    for (const platform::TreeEntry& entry : staged) {
        if (entry.relative.find(L'\\') != std::wstring::npos || !common::UpdateLayout::IsReservedName(entry.relative))
            continue;
        check.verdict = PackageVerdict::ReservedName;
        check.file = entry.relative;
        return check;
    }
    bool isImage = false;
    if (!CheckImage(mainProgram, publisher, isImage) || !isImage) {
        check.verdict = PackageVerdict::NotSigned;
        check.file = common::kMainProgramFile;
        return check;
    }
    // Whatever its name: Windows loads a DLL or runs a program by its content.
    files_.clear();
    for (const platform::TreeEntry& entry : staged) {
        if (!entry.folder)
            files_.push_back({entry.relative, platform::IdentityOf(staging + L"\\" + entry.relative)});
        if (entry.folder || platform::SameName(entry.relative, common::kMainProgramFile) ||
            CheckImage(staging + L"\\" + entry.relative, publisher, isImage))
            continue;
        check.verdict = PackageVerdict::NotSigned;
        check.file = entry.relative;
        return check;
    }
    platform::ReadProductVersion(mainProgram, check.newVersion);
    check.installedVersion = InstalledVersion(programFolder);
    if (check.newVersion.empty() || !SameVersion(check.newVersion, advertisedVersion))
        check.verdict = PackageVerdict::NotAdvertisedVersion;
    else if (common::IsNewerVersion(check.installedVersion, check.newVersion))
        check.verdict = PackageVerdict::OlderThanInstalled;
    return check;
}

bool CheckedPackage::Hold(const std::wstring& staging, const std::wstring& relative) {
    platform::LockedFile file;
    if (!file.Open(staging + L"\\" + relative)) return false;
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [&](const common::CheckedFile& f) { return platform::SameName(f.relative, relative); }),
                 files_.end());
    files_.push_back({relative, platform::IdentityOf(file.handle())});
    held_.push_back(std::move(file));
    return true;
}

common::StagedUpdate CheckedPackage::Staged(const std::string& version) const {
    common::StagedUpdate update;
    update.version = version;
    update.files = files_;
    return update;
}

std::string RefusalMessage(const PackageCheck& check) {
    const std::string version = check.newVersion.empty() ? "无" : check.newVersion;
    switch (check.verdict) {
    case PackageVerdict::Accepted: return {};
    case PackageVerdict::NoMainProgram: return "更新包中没有Lumora影视.exe，更新已停止。";
    case PackageVerdict::ReservedName:
        return "更新包中的" + platform::AnsiFromWide(check.file) + "占用了更新程序自用的名称，更新已停止。";
    case PackageVerdict::NotSigned:
        if (check.file == common::kMainProgramFile) return "新版Lumora影视.exe未通过数字签名校验，更新已停止。";
        return "更新包中的" + platform::AnsiFromWide(check.file) + "未通过数字签名校验，更新已停止。";
    case PackageVerdict::NotAdvertisedVersion:
        return "新版Lumora影视.exe的版本(" + version + ")与服务器公布的版本不符，更新已停止。";
    case PackageVerdict::OlderThanInstalled:
        return "新版Lumora影视.exe的版本(" + version + ")比已安装的版本(" + check.installedVersion +
               ")旧，更新已停止。";
    }
    return {};
}

}  // namespace pirvex
