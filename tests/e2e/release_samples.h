// The releases, packages and signed samples that tests/e2e/CMakeLists.txt builds for the
// updater's tests, read back as the tests need them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/zip_writer.h"

namespace testsupport {

// `path` with '/' turned into '\'.
std::string WindowsPath(std::string path);

// A file of the signed samples, whole.
std::string Sample(const char* name);

// Every file under `folder`, with its size, named relative to `folder` with forward slashes.
std::map<std::string, uint64_t> FilesUnder(const std::wstring& folder, const std::string& prefix = "");

// The files of the release `name` as the build made them, its signed main program, which lists
// the others, among them: a package's entries, named with "/".
std::vector<ZipTestEntry> ReleaseEntries(const char* name);

// The bytes of one file of the release.
std::string Listed(const char* release, const std::string& file);
// The signed main program of the release, which lists its other files.
std::string ListedMain(const char* release);

// The release `name` as a package, with `more` entries.
std::string ReleasePackage(const char* name, std::vector<ZipTestEntry> more = {});

// Trusts the samples' signing roots in this Wine prefix; false when that failed.
bool TrustTestRoots();

}  // namespace testsupport
