#include "updater/program_check.h"

#include <utility>

#include "platform/program_image.h"
#include "platform/trust.h"

namespace pirvex {

bool CheckedPrograms::Check(const std::wstring& newProgram, const std::vector<std::wstring>& extracted,
                            const std::string& publisher) {
    if (!CheckFile(newProgram, true, publisher)) return false;
    for (const std::wstring& path : extracted)
        if (!CheckFile(path, false, publisher)) return false;
    return true;
}

bool CheckedPrograms::CheckFile(const std::wstring& path, bool mustBeProgram, const std::string& publisher) {
    platform::LockedFile file;
    // A file someone holds open for writing could change after the check: refused like a bad one.
    if (!file.Open(path)) return false;
    bool program = platform::IsProgramImage(file);
    if (!program) return !mustBeProgram;
    if (!platform::VerifyPublisherSignature(file, publisher)) return false;
    held_.push_back(std::move(file));
    return true;
}

}  // namespace pirvex
