// The updater's messages name files as they are, also in a script code page 936 lacks, in
// otherwise the very words they always had.
#include <gtest/gtest.h>

#include <string>

#include "updater/installation.h"
#include "updater/package_check.h"

namespace {

using pirvex::InstallOutcome;
using pirvex::PackageVerdict;

// Thai letters have no place in code page 936, so a message built by way of narrow text in that
// page would lose them and fail the comparison. The dot after the last escape also ends it: a hex
// digit there would be read into the escape.
const std::wstring kThaiFile = L"plugins\\\x0E1B\x0E25\x0E31\x0E4A\x0E01\x0E2D\x0E34\x0E19.dll";

// Each round fills every field used here, so the verdict alone picks the wording and the fields
// quoted. NotListedVersion, for one, quotes the file with its own 3.19 against the listed 3.20,
// while Accepted yields an empty text although a file is set.
TEST(RefusalMessage, NamesTheFileAsItIs) {
    struct Case {
        PackageVerdict verdict;
        std::wstring said;
    } cases[] = {
        {PackageVerdict::Accepted, L""},
        {PackageVerdict::NoMainProgram, L"更新包中没有Lumora影视.exe，更新已停止。"},
        {PackageVerdict::ReservedName, L"更新包中的" + kThaiFile + L"占用了更新程序自用的名称，更新已停止。"},
        {PackageVerdict::NotSigned, L"更新包中的" + kThaiFile + L"未通过数字签名校验，更新已停止。"},
        {PackageVerdict::NotAdvertisedVersion, L"新版Lumora影视.exe的版本(3.20)与服务器公布的版本不符，更新已停止。"},
        {PackageVerdict::OlderThanInstalled, L"新版Lumora影视.exe的版本(3.20)比已安装的版本(3.25)旧，更新已停止。"},
        {PackageVerdict::NoReleaseList, L"新版Lumora影视.exe中没有有效的文件清单，更新已停止。"},
        {PackageVerdict::UnlistedFile, L"更新包中的" + kThaiFile + L"不在文件清单中，更新已停止。"},
        {PackageVerdict::MissingFile, L"更新包中缺少文件清单所列的" + kThaiFile + L"，更新已停止。"},
        {PackageVerdict::ChangedFile, L"更新包中的" + kThaiFile + L"与文件清单不符，更新已停止。"},
        {PackageVerdict::NotListedVersion,
         L"更新包中的" + kThaiFile + L"的版本(3.19)与文件清单的版本(3.20)不符，更新已停止。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.verdict));
        pirvex::PackageCheck check;
        check.verdict = c.verdict;
        check.file = kThaiFile;
        check.newVersion = "3.20";
        check.installedVersion = "3.25";
        check.listedVersion = "3.20";
        check.fileVersion = "3.19";
        EXPECT_EQ(pirvex::RefusalMessage(check), c.said);
    }
}

// One result serves all three outcomes and keeps its failedFile, so the later two expectations
// also show that the name appears for SwapFailed but not for NewProgramFailed or Stopped.
TEST(InstallMessage, NamesTheFileThatCouldNotBeWrittenAsItIs) {
    pirvex::InstallResult result;
    result.outcome = InstallOutcome::SwapFailed;
    result.failedFile = kThaiFile;
    EXPECT_EQ(pirvex::InstallMessage(result), L"更新未能完成：无法写入" + kThaiFile + L"。已恢复原来的版本。");
    result.outcome = InstallOutcome::NewProgramFailed;
    EXPECT_EQ(pirvex::InstallMessage(result), L"新版Lumora影视未能启动，已恢复原来的版本。");
    result.outcome = InstallOutcome::Stopped;
    EXPECT_EQ(pirvex::InstallMessage(result), L"");
}

}  // namespace
