// A file opened for reading that nobody can write while it is open. It can still be renamed
// (the update's swap moves it in place while it is held), and a move tells by the file's
// identity whether what arrived is this file: what is checked through it is what is started.
#pragma once
#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace platform {

class LockedFile {
public:
    // False when the file is missing, is a folder, or someone holds it open for writing.
    bool Open(const std::wstring& path);
    HANDLE handle() const { return file_.get(); }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    UniqueHandle file_;
};

}  // namespace platform
