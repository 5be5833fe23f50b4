// What an unpacked package must be before anything in the program folder changes: it holds the
// main program, every program image in it is signed by the publisher we trust (with a key the
// build pins in PIRVEX_PUBLISHER_PIN, when it pins any), and the main program's own version is the
// one the manifest advertised and no older than the installed one.
#pragma once
#include <string>
#include <vector>

#include "common/update_swap.h"
#include "platform/locked_file.h"

namespace pirvex {

enum class PackageVerdict { Accepted, NoMainProgram, ReservedName, NotSigned, NotAdvertisedVersion, OlderThanInstalled };

struct PackageCheck {
    PackageVerdict verdict = PackageVerdict::Accepted;
    std::wstring file;             // the file refused, relative to the staging folder
    std::string newVersion;        // the new main program's own version
    std::string installedVersion;  // the installed one's, or the version record's
};

// The version of the main program in `programFolder`: its own ProductVersion, or the version
// record when it carries none.
std::string InstalledVersion(const std::wstring& programFolder);

class CheckedPackage {
public:
    // Checks the staged tree. The program images checked stay locked while this object lives,
    // so what is swapped in is what was checked.
    PackageCheck Check(const std::wstring& staging, const std::wstring& programFolder,
                       const std::string& advertisedVersion, const std::string& publisher);
    void Release() { held_.clear(); }
    // Holds one more staged file that the updater itself wrote after the check (the version
    // record), to be swapped in with the rest. False when it cannot be held.
    bool Hold(const std::wstring& staging, const std::wstring& relative);
    // What the swap is to move: the files checked, each as the file that was checked.
    common::StagedUpdate Staged(const std::string& version) const;

private:
    bool CheckImage(const std::wstring& path, const std::string& publisher, bool& isImage);

    std::vector<platform::LockedFile> held_;
    std::vector<common::CheckedFile> files_;
};

// The message that tells the user why the update stopped.
std::string RefusalMessage(const PackageCheck& check);

}  // namespace pirvex
