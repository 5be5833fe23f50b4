/*
 * Decides whether a staged package may be installed, and keeps its files open from the check to
 * the swap. Check opens each file through Hold, which demands a signature of program images, then
 * compares versions, and last matches names and hashes with the list embedded in the main program.
 * That order matters: the list is believed only because the file carrying it has already passed
 * the signature check. After acceptance HoldWritten may add a file, and TakeStaged hands all holds
 * to the swap; after a refusal RefusalMessage words the verdict.
 */
#include "updater/package_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "common/dropped_files.h"
#include "common/embedded_release_list.h"
#include "common/manifest.h"
#include "common/update_layout.h"
#include "common/version_record.h"
#include "lumora_settings.h"
#include "platform/file_digest.h"
#include "platform/folded_name.h"
#include "platform/folder_tree.h"
#include "platform/key_pins.h"
#include "platform/program_image.h"
#include "platform/program_version.h"
#include "platform/text.h"
#include "platform/trust.h"

namespace pirvex {
namespace {

// Versions are compared as numbers, with a tolerance for floating-point rounding: 2.5 and
// 2.50000001 differ by 1e-8 and count as the same, 2.5 and 2.51 do not.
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
    // Pins that failed to parse end here, before the signature is looked at, so program images are
    // then refused.
    return pins && platform::VerifyPublisherSignature(file, publisher, *pins);
}

bool AsListed(const platform::LockedFile& file, const common::ReleaseFile& listed) {
    platform::FileDigest digest;
    // A file that cannot be read through its handle counts as not as listed.
    return platform::DigestOfFile(file.handle(), digest) && digest.size == listed.size &&
           digest.sha256 == listed.sha256;
}

}  // namespace

std::string InstalledVersion(const std::wstring& programFolder) {
    std::string version;
    if (platform::ReadProductVersion(programFolder + L"\\" + common::kMainProgramFile, version)) return version;
    return common::ReadVersionRecord(common::VersionRecordPathIn(programFolder));
}

bool CheckedPackage::Hold(const std::wstring& staging, const std::wstring& relative, const std::string& publisher,
                          bool& isImage) {
    HeldFile held{relative, {}};
    // A file someone holds open for writing could change after the check: refused like a bad one.
    isImage = true;
    if (!held.file.Open(staging + L"\\" + relative)) return false;
    isImage = platform::IsProgramImage(held.file);
    // A file that is no program image is held unsigned; its content is vouched for later, by its
    // hash in CompareWithList.
    if (isImage && !SignedByPublisher(held.file, publisher)) return false;
    held_.push_back(std::move(held));
    return true;
}

PackageVerdict CheckedPackage::CompareWithList(const common::ReleaseList& list, std::wstring& file) const {
    std::map<std::wstring, const common::ReleaseFile*> unseen;
    // Both sides are looked up by folded name. Listed names that fold alike share one entry, the
    // later one; the pointers stay good because `list` outlives this call.
    for (const common::ReleaseFile& listed : list.files) unseen[platform::FoldedName(listed.name)] = &listed;
    std::vector<std::pair<const HeldFile*, const common::ReleaseFile*>> matched;
    for (const HeldFile& held : held_) {
        // The main program is vouched for by its signature and carries the list itself. A list
        // that named it would leave that name unseen, and the package would be refused as
        // MissingFile.
        if (platform::SameName(held.relative, common::kMainProgramFile)) continue;
        auto listed = unseen.find(platform::FoldedName(held.relative));
        if (listed == unseen.end()) {
            file = held.relative;
            return PackageVerdict::UnlistedFile;
        }
        matched.emplace_back(&held, listed->second);
        // Each match is struck off, so what remains was not staged. With a.dll and b.dll listed,
        // staging only a.dll leaves b.dll, a MissingFile; staging a.dll and c.dll stops at c.dll,
        // an UnlistedFile.
        unseen.erase(listed);
    }
    if (!unseen.empty()) {
        file = unseen.begin()->second->name;
        return PackageVerdict::MissingFile;
    }
    // Hashed last, and through the handles held until the swap: the names settled first cost nothing.
    for (const auto& [held, listed] : matched) {
        if (AsListed(held->file, *listed)) continue;
        file = held->relative;
        return PackageVerdict::ChangedFile;
    }
    return PackageVerdict::Accepted;
}

PackageCheck CheckedPackage::Check(const std::wstring& staging, const std::wstring& programFolder,
                                   const std::string& advertisedVersion, const std::string& publisher) {
    // Kept for HoldWritten, which therefore needs a Check before it. Files held before a refusal
    // stay open until Release, so the caller releases them before it removes the staging folder.
    staging_ = staging;
    PackageCheck check;
    const std::wstring mainProgram = staging + L"\\" + common::kMainProgramFile;
    if (!platform::IsFile(mainProgram)) {
        check.verdict = PackageVerdict::NoMainProgram;
        return check;
    }
    const std::vector<platform::TreeEntry> staged = platform::ListTree(staging);
    for (const platform::TreeEntry& entry : staged) {
        // Reserved names matter only at the top level: an entry with a backslash in its relative
        // path lies in a subfolder and is passed over.
        if (entry.relative.find(L'\\') != std::wstring::npos || !common::UpdateLayout::IsReservedName(entry.relative))
            continue;
        check.verdict = PackageVerdict::ReservedName;
        check.file = entry.relative;
        return check;
    }
    bool isImage = false;
    // Hold also accepts a file that is no program image, so the main program needs the second
    // test.
    if (!Hold(staging, common::kMainProgramFile, publisher, isImage) || !isImage) {
        check.verdict = PackageVerdict::NotSigned;
        check.file = common::kMainProgramFile;
        return check;
    }
    // Whatever its name: Windows loads a DLL or runs a program by its content.
    for (const platform::TreeEntry& entry : staged) {
        // The order of the tests keeps Hold from folders and from the main program, which is held
        // already.
        if (entry.folder || platform::SameName(entry.relative, common::kMainProgramFile) ||
            Hold(staging, entry.relative, publisher, isImage))
            continue;
        check.verdict = PackageVerdict::NotSigned;
        check.file = entry.relative;
        return check;
    }
    platform::ReadProductVersion(mainProgram, check.newVersion);
    check.installedVersion = InstalledVersion(programFolder);
    // A version that could not be read is still empty here and is refused before any comparison.
    if (check.newVersion.empty() || !SameVersion(check.newVersion, advertisedVersion)) {
        check.verdict = PackageVerdict::NotAdvertisedVersion;
        return check;
    }
    // Asks whether the installed version is the newer one: 3.2 installed refuses a new 3.1, while
    // 3.1 over 3.1 goes on.
    if (common::IsNewerVersion(check.installedVersion, check.newVersion)) {
        check.verdict = PackageVerdict::OlderThanInstalled;
        return check;
    }
    // Read by path from the held file, which nobody can change: the list the signature covers.
    common::ReleaseList list;
    if (!common::ReadEmbeddedReleaseList(mainProgram, list)) {
        check.verdict = PackageVerdict::NoReleaseList;
        check.file = common::kMainProgramFile;
        return check;
    }
    check.listedVersion = list.version;
    if (!SameVersion(check.newVersion, list.version)) {
        check.verdict = PackageVerdict::NotListedVersion;
        check.file = common::kMainProgramFile;
        check.fileVersion = check.newVersion;
        return check;
    }
    check.verdict = CompareWithList(list, check.file);
    if (check.verdict != PackageVerdict::Accepted) return check;
    // The updater that comes with the release is of its version: an older one, listed by mistake
    // or not, would bring its old faults back.
    const std::wstring updater = staging + L"\\" + common::kUpdaterFile;
    // A package without an updater passes. One whose updater has no readable version is refused
    // like one with the wrong version.
    if (platform::IsFile(updater) &&
        (!platform::ReadProductVersion(updater, check.fileVersion) || !SameVersion(check.fileVersion, list.version))) {
        check.verdict = PackageVerdict::NotListedVersion;
        check.file = common::kUpdaterFile;
        return check;
    }
    common::ReleaseList installed;
    if (common::ReadEmbeddedReleaseList(programFolder + L"\\" + common::kMainProgramFile, installed))
        check.dropped = common::DroppedFiles(installed, list);
    return check;
}

bool CheckedPackage::HoldWritten(const std::wstring& relative) {
    for (const HeldFile& held : held_)
        if (platform::SameName(held.relative, relative)) return true;
    HeldFile held{relative, {}};
    if (!held.file.Open(staging_ + L"\\" + relative)) return false;
    held_.push_back(std::move(held));
    return true;
}

common::StagedUpdate CheckedPackage::TakeStaged(const std::string& version, std::vector<std::wstring> dropped) {
    common::StagedUpdate update;
    update.version = version;
    update.dropped = std::move(dropped);
    for (HeldFile& held : held_) {
        // The hold moves to shared ownership first, and the identity is then read from its new
        // owner, since `held.file` no longer has the handle.
        auto file = std::make_shared<platform::LockedFile>(std::move(held.file));
        update.files.push_back({held.relative, platform::IdentityOf(file->handle()), file});
    }
    held_.clear();
    return update;
}

std::wstring RefusalMessage(const PackageCheck& check) {
    using platform::WideFromAnsi;
    // An empty version is shown as a word for none, so the brackets in the messages are not left
    // empty.
    const std::string version = check.newVersion.empty() ? "无" : check.newVersion;
    const std::wstring& file = check.file;
    switch (check.verdict) {
    case PackageVerdict::Accepted: return {};
    case PackageVerdict::NoMainProgram: return WideFromAnsi("更新包中没有Lumora影视.exe，更新已停止。");
    case PackageVerdict::ReservedName:
        return WideFromAnsi("更新包中的") + file + WideFromAnsi("占用了更新程序自用的名称，更新已停止。");
    case PackageVerdict::NotSigned:
        if (check.file == common::kMainProgramFile)
            return WideFromAnsi("新版Lumora影视.exe未通过数字签名校验，更新已停止。");
        return WideFromAnsi("更新包中的") + file + WideFromAnsi("未通过数字签名校验，更新已停止。");
    case PackageVerdict::NotAdvertisedVersion:
        return WideFromAnsi("新版Lumora影视.exe的版本(" + version + ")与服务器公布的版本不符，更新已停止。");
    case PackageVerdict::OlderThanInstalled:
        return WideFromAnsi("新版Lumora影视.exe的版本(" + version + ")比已安装的版本(" + check.installedVersion +
                            ")旧，更新已停止。");
    case PackageVerdict::NoReleaseList: return WideFromAnsi("新版Lumora影视.exe中没有有效的文件清单，更新已停止。");
    case PackageVerdict::UnlistedFile:
        return WideFromAnsi("更新包中的") + file + WideFromAnsi("不在文件清单中，更新已停止。");
    case PackageVerdict::MissingFile:
        return WideFromAnsi("更新包中缺少文件清单所列的") + file + WideFromAnsi("，更新已停止。");
    case PackageVerdict::ChangedFile:
        return WideFromAnsi("更新包中的") + file + WideFromAnsi("与文件清单不符，更新已停止。");
    case PackageVerdict::NotListedVersion:
        return WideFromAnsi("更新包中的") + file +
               WideFromAnsi("的版本(" + (check.fileVersion.empty() ? "无" : check.fileVersion) + ")与文件清单的版本(" +
                            check.listedVersion + ")不符，更新已停止。");
    }
    return {};
}

}  // namespace pirvex
