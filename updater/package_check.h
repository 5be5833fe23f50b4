// What an unpacked package must be before anything in the program folder changes: it holds the
// main program, every program image in it is signed by the publisher we trust (with a key the
// build pins in PIRVEX_PUBLISHER_PIN, when it pins any), the main program's own version is the
// one the manifest advertised and no older than the installed one, and the package is exactly the
// release the signed main program lists: every other file as listed, byte for byte, nothing more,
// and the programs of the list's version.
#pragma once
#include <string>
#include <vector>

#include "common/update_swap.h"
#include "common/release_list.h"
#include "platform/locked_file.h"

namespace pirvex {

enum class PackageVerdict {
    Accepted,
    NoMainProgram,
    ReservedName,
    NotSigned,
    NotAdvertisedVersion,
    OlderThanInstalled,
    NoReleaseList,     // the main program carries no valid release list
    UnlistedFile,      // a file the list does not name
    MissingFile,       // a file the list names is not in the package
    ChangedFile,       // a listed file whose size or SHA-256 differs
    NotListedVersion,  // a program whose own version is not the list's
};

struct PackageCheck {
    PackageVerdict verdict = PackageVerdict::Accepted;
    std::wstring file;             // the file refused, relative to the staging folder
    std::string newVersion;        // the new main program's own version
    std::string installedVersion;  // the installed one's, or the version record's
    std::string listedVersion;     // the new release list's
    std::string fileVersion;       // the refused program's own version (NotListedVersion)
    // What the installed release's list names and the new one does not, relative to the program
    // folder: none when the installed main program carries no list.
    std::vector<std::wstring> dropped;
};

// The version of the main program in `programFolder`: its own ProductVersion, or the version
// record when it carries none.
std::string InstalledVersion(const std::wstring& programFolder);

class CheckedPackage {
public:
    // Checks the staged tree. Every staged file stays open while this object lives, so nobody
    // can write it: what is swapped in is what was checked and hashed.
    PackageCheck Check(const std::wstring& staging, const std::wstring& programFolder,
                       const std::string& advertisedVersion, const std::string& publisher);
    void Release() { held_.clear(); }
    // Holds one more staged file that the updater itself wrote after the check (the version
    // record), to be swapped in with the rest. False when it cannot be held.
    bool HoldWritten(const std::wstring& relative);
    // What the swap is to move: every file held, each with its hold, which the swap lets go of
    // once the file is in place. This object holds nothing afterwards.
    common::StagedUpdate TakeStaged(const std::string& version, std::vector<std::wstring> dropped);

private:
    struct HeldFile {
        std::wstring relative;
        platform::LockedFile file;
    };
    // Opens and holds the staged file; false when it cannot be held, or is a program image
    // without the publisher's signature. `isImage` says which it is.
    bool Hold(const std::wstring& staging, const std::wstring& relative, const std::string& publisher, bool& isImage);
    // The staged files other than the main program against the list, by name, size and SHA-256.
    PackageVerdict CompareWithList(const common::ReleaseList& list, std::wstring& file) const;

    std::wstring staging_;
    std::vector<HeldFile> held_;
};

// The message that tells the user why the update stopped, in UTF-16: it names the file as it is,
// also in a script code page 936 lacks.
std::wstring RefusalMessage(const PackageCheck& check);

}  // namespace pirvex
