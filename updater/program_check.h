// The programs of an extracted package, checked for the publisher's signature and held unchanged
// from their check until the new main program has been started: a genuinely signed main program
// would still run a planted DLL beside it.
#pragma once
#include <string>
#include <vector>

#include "platform/locked_file.h"

namespace pirvex {

class CheckedPrograms {
public:
    // True when `newProgram` is a program image signed by `publisher`, and so is every file of
    // `extracted` that is a program image, whatever its name. The checked programs stay locked
    // while this object lives.
    bool Check(const std::wstring& newProgram, const std::vector<std::wstring>& extracted,
               const std::string& publisher);

private:
    bool CheckFile(const std::wstring& path, bool mustBeProgram, const std::string& publisher);

    std::vector<platform::LockedFile> held_;
};

}  // namespace pirvex
