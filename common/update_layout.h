// Where an update lives in a program folder. The package is unpacked into the staging folder and
// checked there; the swap then moves each staged file into the program folder, the file it
// replaces first copied into the backup folder, every step written to the journal beforehand.
#pragma once
#include <string>

namespace common {

extern const wchar_t kMainProgramFile[];  // "Lumora影视.exe"
extern const wchar_t kUpdaterFile[];      // "Pirvex.exe"
extern const wchar_t kPackageFile[];      // "Lumora影视升级程序.exe": the package, as it is downloaded

struct UpdateLayout {
    explicit UpdateLayout(const std::wstring& programFolder);
    std::wstring In(const std::wstring& relative) const { return folder + L"\\" + relative; }
    // A file or folder of the program folder with one of these names would be taken for the
    // update's own, so no package may bring one: the folders and journal of the swap, and the
    // package with its resume record, at any letter case.
    static bool IsReservedName(const std::wstring& name);
    // How many UTF-16 units longer than its staged path the longest path the swap gives a staged
    // file or folder is: the one under the backup folder. The extraction holds its paths to the
    // path limit with this much added, so no path of the swap can be too long.
    size_t SwapPathGrowth() const;

    std::wstring folder;   // the program folder
    std::wstring staging;  // "update"
    std::wstring backup;   // "update.backup"
    std::wstring journal;  // "update.journal"
};

}  // namespace common
