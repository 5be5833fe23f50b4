/*
 * Turns the build's releases and signed samples, found on disk through path macros, into the data
 * the tests work on. A release folder is walked into a sorted map of relative names, each name
 * becomes a zip entry with its bytes, and the entries are then searched for one file or zipped
 * into a package. Nothing is cached, so each request reads the release again.
 */
#include "tests/e2e/release_samples.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/program_runner.h"

namespace testsupport {

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string Sample(const char* name) {
    return platform::ReadWholeFile(platform::WideFromAnsi(WindowsPath(LUMORA_UPDATER_SAMPLES "/" + std::string(name))));
}

std::map<std::string, uint64_t> FilesUnder(const std::wstring& folder, const std::string& prefix) {
    std::map<std::string, uint64_t> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty map, not an error; ReleaseEntries turns that
    // into a test failure.
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::string relative = prefix + platform::AnsiFromWide(name);
        // A subfolder passes its own name down as the prefix, so "a.dll" inside "sub" comes back
        // as "sub/a.dll". An empty subfolder leaves no trace.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files.merge(FilesUnder(folder + L"\\" + name, relative + "/"));
        else
            files[relative] = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

std::vector<ZipTestEntry> ReleaseEntries(const char* name) {
    const std::wstring root = platform::WideFromAnsi(WindowsPath(LUMORA_UPDATE_PACKAGES "/" + std::string(name)));
    std::vector<ZipTestEntry> entries;
    for (const auto& [file, size] : FilesUnder(root)) {
        ZipTestEntry entry;
        entry.name = file;
        // The entry keeps its "/" while the path on disk needs "\".
        entry.content = platform::ReadWholeFile(root + L"\\" + platform::WideFromAnsi(WindowsPath(file)));
        // Stored, the bytes that do not compress keep the package big enough to be fetched in five parts.
        entry.method = file.size() > 4 && file.compare(file.size() - 4, 4, ".bin") == 0 ? 0 : 8;
        entries.push_back(std::move(entry));
    }
    EXPECT_GE(entries.size(), 2u) << "the build made no release " << name;
    return entries;
}

std::string Listed(const char* release, const std::string& file) {
    for (const ZipTestEntry& entry : ReleaseEntries(release))
        if (entry.name == file) return entry.content;
    ADD_FAILURE() << "release " << release << " has no " << file;
    return {};
}

std::string ListedMain(const char* release) { return Listed(release, platform::AnsiFromWide(L"Lumora影视.exe")); }

std::string ReleasePackage(const char* name, std::vector<ZipTestEntry> more) {
    std::vector<ZipTestEntry> entries = ReleaseEntries(name);
    // Appended, not replaced: an extra entry named like a release file would be in the list twice.
    for (auto& entry : more) entries.push_back(std::move(entry));
    return BuildZip(entries);
}

bool TrustTestRoots() {
    const std::string arguments = "\"" + WindowsPath(LUMORA_UPDATER_SAMPLES "/right.der") + "\" \"" +
                                  WindowsPath(LUMORA_UPDATER_SAMPLES "/other.der") + "\"";
    RunningProgram trust(platform::WideFromAnsi(WindowsPath(LUMORA_TRUST_ROOT_PROGRAM)),
                         platform::WideFromAnsi(arguments));
    // The exit code counts only once the program has ended within the minute.
    return trust.WaitForExit(60000) && trust.ExitCode() == 0;
}

}  // namespace testsupport
